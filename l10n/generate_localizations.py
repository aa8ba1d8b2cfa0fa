#!/usr/bin/env python3
"""Writes the C++ text catalogue (AppLocalizations and its four language classes) from
l10n/catalogue/*.json; see l10n/README.md for the data format.

Fails (exit status 1, one line per problem naming the language and the key) when a key lacks
a language, a text uses an argument the entry does not declare or leaves one out, a plural or
select is malformed, or a file is not in the expected shape. A broken catalogue never reaches
the compiler.
"""
import argparse
import json
import os
import re
import sys

# File name, class suffix. The order is the order of the supported languages.
LANGUAGES = [("en", "En"), ("ms", "Ms"), ("ru", "Ru"), ("th", "Th")]
ARG_TYPES = {"int": "int", "text": "const QString&", "any": "const QVariant&"}
PLURAL_FORMS = ["zero", "one", "few", "many", "other"]
IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
SELECT_KEY = re.compile(r"^[^\s{},]+$")
MAX_FILE_BYTES = 4 * 1024 * 1024
MAX_NESTING = 8
CPP_KEYWORDS = set("""alignas alignof and and_eq asm auto bitand bitor bool break case catch char
char8_t char16_t char32_t class compl concept const consteval constexpr constinit const_cast
continue co_await co_return co_yield decltype default delete do double dynamic_cast else enum
explicit export extern false float for friend goto if inline int long mutable namespace new
noexcept not not_eq nullptr operator or or_eq private protected public register
reinterpret_cast requires return short signed sizeof static static_assert static_cast struct
switch template this thread_local throw true try typedef typeid typename union unsigned using
virtual void volatile wchar_t while xor xor_eq emit signals slots""".split())
RESERVED_MEMBERS = {"localeName", "AppLocalizations"}


class CatalogueError(Exception):
    pass


# ---------------------------------------------------------------------------------------------
# Reading


def no_duplicates(pairs):
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise CatalogueError(f"key '{key}' appears twice")
        seen[key] = value
    return seen


def read_json(path):
    if os.path.getsize(path) > MAX_FILE_BYTES:
        raise CatalogueError(f"{path}: larger than {MAX_FILE_BYTES} bytes")
    with open(path, encoding="utf-8") as f:
        try:
            return json.load(f, object_pairs_hook=no_duplicates)
        except json.JSONDecodeError as e:
            raise CatalogueError(f"{path}: not valid JSON: {e}")
        except CatalogueError as e:
            raise CatalogueError(f"{path}: {e}")


def read_language(path, lang, errors):
    data = read_json(path)
    if not isinstance(data, dict) or not isinstance(data.get("texts"), dict):
        raise CatalogueError(f"{path}: expected an object with a \"texts\" object")
    for section in data:
        if section not in ("texts", "unreviewed"):
            errors.append(f"{lang}: unknown section \"{section}\" (only \"texts\" and \"unreviewed\")")
    texts = {}
    unreviewed = set()
    for section in ("texts", "unreviewed"):
        entries = data.get(section, {})
        if not isinstance(entries, dict):
            errors.append(f"{lang}: \"{section}\" is not an object")
            continue
        for key, text in entries.items():
            if not isinstance(text, str):
                errors.append(f"{lang} {key}: the text is not a string")
                continue
            if key in texts:
                errors.append(f"{lang} {key}: both in \"texts\" and in \"unreviewed\"")
                continue
            texts[key] = text
            if section == "unreviewed":
                unreviewed.add(key)
    return texts, unreviewed


# ---------------------------------------------------------------------------------------------
# Message syntax: literal text with {name}, {name, plural, form {...} ...} and
# {name, select, case {...} ... other {...}}. Nodes: str, ("arg", name),
# ("plural", name, [(form, nodes)]), ("select", name, [(case, nodes)]).


class Parser:
    def __init__(self, text):
        self.text = text
        self.pos = 0

    def fail(self, message):
        raise CatalogueError(f"{message} at offset {self.pos} of \"{self.text}\"")

    def skip_space(self):
        while self.pos < len(self.text) and self.text[self.pos].isspace():
            self.pos += 1

    def word(self):
        start = self.pos
        while self.pos < len(self.text) and self.text[self.pos] not in "{}," and not self.text[self.pos].isspace():
            self.pos += 1
        return self.text[start:self.pos]

    def expect(self, char):
        if self.pos >= len(self.text) or self.text[self.pos] != char:
            self.fail(f"expected '{char}'")
        self.pos += 1

    def message(self, depth, inside):
        if depth > MAX_NESTING:
            self.fail("nested deeper than %d levels" % MAX_NESTING)
        nodes = []
        literal = []
        while self.pos < len(self.text):
            c = self.text[self.pos]
            if c == "}":
                if not inside:
                    self.fail("unbalanced '}'")
                break
            if c == "{":
                if literal:
                    nodes.append("".join(literal))
                    literal = []
                nodes.append(self.argument(depth))
                continue
            literal.append(c)
            self.pos += 1
        if inside and self.pos >= len(self.text):
            self.fail("missing '}'")
        if literal:
            nodes.append("".join(literal))
        return nodes

    def argument(self, depth):
        self.expect("{")
        self.skip_space()
        name = self.word()
        if not IDENTIFIER.match(name):
            self.fail(f"bad argument name '{name}'")
        self.skip_space()
        if self.pos < len(self.text) and self.text[self.pos] == "}":
            self.pos += 1
            return ("arg", name)
        self.expect(",")
        self.skip_space()
        kind = self.word()
        if kind not in ("plural", "select"):
            self.fail(f"unknown kind '{kind}' for {{{name}}} (plural or select)")
        self.skip_space()
        self.expect(",")
        cases = []
        while True:
            self.skip_space()
            if self.pos >= len(self.text):
                self.fail(f"missing '}}' after the cases of {{{name}}}")
            if self.text[self.pos] == "}":
                self.pos += 1
                break
            key = self.word()
            if not key:
                self.fail(f"expected a {kind} case name")
            self.skip_space()
            self.expect("{")
            body = self.message(depth + 1, inside=True)
            self.expect("}")
            cases.append((key, body))
        keys = [k for k, _ in cases]
        for k in keys:
            if keys.count(k) > 1:
                self.fail(f"{kind} case '{k}' given twice")
        if "other" not in keys:
            self.fail(f"{kind} of {{{name}}} has no 'other' case")
        if kind == "plural":
            for k in keys:
                if k not in PLURAL_FORMS:
                    self.fail(f"unknown plural form '{k}' (zero, one, few, many, other)")
            cases.sort(key=lambda c: PLURAL_FORMS.index(c[0]))
        else:
            for k in keys:
                if not SELECT_KEY.match(k):
                    self.fail(f"bad select case '{k}'")
        return (kind, name, cases)


def parse_message(text):
    parser = Parser(text)
    return parser.message(0, inside=False)


def used_arguments(nodes, uses):
    for node in nodes:
        if isinstance(node, str):
            continue
        uses.append((node[0], node[1]))
        if node[0] in ("plural", "select"):
            for _, body in node[2]:
                used_arguments(body, uses)


# ---------------------------------------------------------------------------------------------
# Checking


def check_catalogue(catalogue_dir):
    errors = []
    languages = {}
    for lang, _ in LANGUAGES:
        path = os.path.join(catalogue_dir, f"{lang}.json")
        if not os.path.exists(path):
            errors.append(f"{lang}: missing file {path}")
            continue
        languages[lang] = read_language(path, lang, errors)
    if errors:
        return None, None, errors

    args_path = os.path.join(catalogue_dir, "args.json")
    declared = read_json(args_path) if os.path.exists(args_path) else {}
    if not isinstance(declared, dict):
        return None, None, [f"{args_path}: expected an object"]

    order = list(languages["en"][0].keys())
    for lang, (texts, _) in languages.items():
        order += [k for k in texts if k not in order]
    for key in order:
        if not IDENTIFIER.match(key) or key in CPP_KEYWORDS or key in RESERVED_MEMBERS:
            errors.append(f"{key}: not usable as a member name")
        for lang, (texts, _) in languages.items():
            if key not in texts:
                errors.append(f"{lang} {key}: no text in this language")

    for key, args in declared.items():
        if key not in order:
            errors.append(f"args {key}: declared but no language has this key")
            continue
        if not isinstance(args, dict) or not args:
            errors.append(f"args {key}: expected an object of argument name -> type")
            continue
        for name, kind in args.items():
            if kind not in ARG_TYPES:
                errors.append(f"args {key}: argument '{name}' has unknown type '{kind}' (int, text, any)")
            if not IDENTIFIER.match(name) or name in CPP_KEYWORDS:
                errors.append(f"args {key}: '{name}' is not usable as a parameter name")

    entries = []
    for key in order:
        args = declared.get(key, {}) if isinstance(declared.get(key), dict) else {}
        messages = {}
        for lang, (texts, _) in languages.items():
            if key not in texts:
                continue
            try:
                nodes = parse_message(texts[key])
            except CatalogueError as e:
                errors.append(f"{lang} {key}: {e}")
                continue
            uses = []
            used_arguments(nodes, uses)
            for kind, name in uses:
                if name not in args:
                    errors.append(f"{lang} {key}: unknown placeholder {{{name}}}")
                elif kind == "plural" and args[name] != "int":
                    errors.append(f"{lang} {key}: plural over '{name}', which is not an int")
                elif kind == "select" and args[name] != "text":
                    errors.append(f"{lang} {key}: select over '{name}', which is not a text")
            used = {name for _, name in uses}
            missing = [a for a in args if a not in used]
            if missing and all(name in args for name in used):
                errors.append(f"{lang} {key}: argument list differs: the text does not use "
                              + ", ".join(missing) + " (declared: " + ", ".join(args) + ")")
            messages[lang] = nodes
        entries.append((key, args, messages))
    return entries, languages, errors


# ---------------------------------------------------------------------------------------------
# Writing


def cpp_string(text):
    out = []
    for c in text:
        if c == "\\":
            out.append("\\\\")
        elif c == '"':
            out.append('\\"')
        elif c == "\n":
            out.append("\\n")
        elif ord(c) < 0x20:
            out.append("\\x%02x\"\"" % ord(c))
        else:
            out.append(c)
    return 'QStringLiteral("' + "".join(out) + '")'


def signature(key, args):
    return f"{key}(" + ", ".join(f"{ARG_TYPES[t]} {n}" for n, t in args.items()) + ")"


def expression(nodes, args):
    parts = []
    for node in nodes:
        if isinstance(node, str):
            parts.append(cpp_string(node))
        elif node[0] == "arg":
            kind = args[node[1]]
            parts.append({"int": f"QString::number({node[1]})", "text": node[1],
                          "any": f"{node[1]}.toString()"}[kind])
        elif node[0] == "plural":
            mask = " | ".join("l10n::kPlural" + form.capitalize() for form, _ in node[2])
            lines = [f"[&]() -> QString {{ switch (l10n::choosePluralForm(localeName(), {node[1]}, {mask})) {{"]
            for form, body in node[2]:
                label = "default" if form == "other" else f"case l10n::PluralForm::{form}"
                lines.append(f"  {label}: return {expression(body, args)};")
            lines.append("} }()")
            parts.append("\n".join(lines))
        else:
            lines = ["[&]() -> QString {"]
            other = None
            for case, body in node[2]:
                if case == "other":
                    other = body
                    continue
                lines.append(f'  if (l10n::selects({node[1]}, u"{case}")) return {expression(body, args)};')
            lines.append(f"  return {expression(other, args)}; }}()")
            parts.append("\n".join(lines))
    if not parts:
        return "QString()"
    if len(parts) == 1 and not parts[0].startswith("QStringLiteral") and not parts[0].startswith("[&]"):
        return f"QString({parts[0]})"
    return " + ".join(parts)


HEADER_NOTE = "// Written by l10n/generate_localizations.py from l10n/catalogue/*.json; edit those.\n"


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def declarations(entries, virtual):
    lines = []
    for key, args, _ in entries:
        if virtual:
            lines.append(f"  [[nodiscard]] virtual QString {signature(key, args)} const = 0;")
        else:
            lines.append(f"  [[nodiscard]] QString {signature(key, args)} const override;")
    return "\n".join(lines)


def generate(entries, out_dir):
    base = os.path.join(out_dir, "l10n")
    write_if_changed(os.path.join(base, "app_localizations.h"), HEADER_NOTE + f"""#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <utility>

namespace l10n {{

// The application's texts in one language: one member per entry. Immutable; two objects of
// the same class give identical texts. Plain entries take no arguments; composed ones insert
// their arguments (integers as plain digits) and pick plural forms by localeName().
class AppLocalizations {{
 public:
  virtual ~AppLocalizations() = default;
  AppLocalizations(const AppLocalizations&) = delete;
  AppLocalizations& operator=(const AppLocalizations&) = delete;

  // "en", "ms", "ru" or "th".
  [[nodiscard]] const QString& localeName() const {{ return localeName_; }}

{declarations(entries, True)}

 protected:
  explicit AppLocalizations(QString localeName) : localeName_(std::move(localeName)) {{}}

 private:
  QString localeName_;
}};

// Raised for a locale whose language has no catalogue.
class UnsupportedLocaleError final : public std::runtime_error {{
 public:
  using std::runtime_error::runtime_error;
}};

// A new catalogue for the locale's language; the country and script play no part. Throws
// UnsupportedLocaleError for any language but {", ".join(l for l, _ in LANGUAGES)}.
[[nodiscard]] std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale& locale);

// The supported languages, in order: {", ".join(l for l, _ in LANGUAGES)}.
[[nodiscard]] const QList<QLocale>& supportedLocales();

}}  // namespace l10n
""")

    classes = []
    for lang, suffix in LANGUAGES:
        classes.append(f"""class AppLocalizations{suffix} final : public AppLocalizations {{
 public:
  AppLocalizations{suffix}() : AppLocalizations(QStringLiteral("{lang}")) {{}}

{declarations(entries, False)}
}};""")
    write_if_changed(os.path.join(base, "app_localizations_languages.h"), HEADER_NOTE + """#pragma once

#include "l10n/app_localizations.h"

namespace l10n {

""" + "\n\n".join(classes) + "\n\n}  // namespace l10n\n")

    for lang, suffix in LANGUAGES:
        bodies = []
        for key, args, messages in entries:
            expr = expression(messages[lang], args)
            bodies.append(f"QString AppLocalizations{suffix}::{signature(key, args)} const {{\n  return {expr};\n}}")
        write_if_changed(os.path.join(base, f"app_localizations_{lang}.cpp"), HEADER_NOTE + f"""#include "l10n/app_localizations_languages.h"
#include "l10n/plural_rules.h"

namespace l10n {{

""" + "\n\n".join(bodies) + "\n\n}  // namespace l10n\n")

    cases = "\n".join(f'  if (code == u"{lang}") return std::make_unique<AppLocalizations{suffix}>();'
                      for lang, suffix in LANGUAGES)
    locales = ", ".join(f'QLocale(QStringLiteral("{lang}"))' for lang, _ in LANGUAGES)
    write_if_changed(os.path.join(base, "app_localizations.cpp"), HEADER_NOTE + f"""#include "l10n/app_localizations.h"

#include "l10n/app_localizations_languages.h"
#include "l10n/language_code.h"

namespace l10n {{

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QLocale& locale) {{
  const QString code = languageCode(locale);
{cases}
  throw UnsupportedLocaleError(
      QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \\"%1\\". This "
                     "is likely a problem with the localisation set-up of the application; "
                     "please report it together with the steps that led here.")
          .arg(locale.name())
          .toStdString());
}}

const QList<QLocale>& supportedLocales() {{
  static const QList<QLocale> locales{{{locales}}};
  return locales;
}}

}}  // namespace l10n
""")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--catalogue", required=True, help="folder with en.json, ms.json, ...")
    parser.add_argument("--out", help="folder the l10n/ sources are written under")
    parser.add_argument("--check", action="store_true", help="only check the catalogue")
    options = parser.parse_args()
    try:
        entries, _, errors = check_catalogue(options.catalogue)
    except CatalogueError as e:
        errors = [str(e)]
    if errors:
        for error in errors:
            print(f"l10n catalogue: {error}", file=sys.stderr)
        print(f"l10n catalogue: {len(errors)} problem(s); nothing written", file=sys.stderr)
        return 1
    if not options.check:
        if not options.out:
            parser.error("--out is required unless --check is given")
        generate(entries, options.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
