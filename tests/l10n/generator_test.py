#!/usr/bin/env python3
"""The catalogue generator accepts a good catalogue and refuses broken ones with a message
that names the language and the key."""
import json
import os
import subprocess
import sys
import tempfile

GENERATOR = sys.argv[1]

GOOD = {
    "args": {"files": {"count": "int"}, "who": {"name": "text"}},
    "en": {"title": "Title", "files": "{count, plural, one {{count} file} other {{count} files}}",
           "who": "{name, select, me {you} other {{name}}}"},
    "ms": {"title": "Tajuk", "files": "{count} fail", "who": "{name, select, other {{name}}}"},
    "ru": {"title": "Заголовок",
           "files": "{count, plural, one {{count} файл} few {{count} файла} other {{count} файлов}}",
           "who": "{name, select, me {вы} other {{name}}}"},
    "th": {"title": "หัวข้อ", "files": "{count} ไฟล์", "who": "{name}"},
}

# name -> (change to the good catalogue, texts the message must contain)
BROKEN = {
    "missing language": (lambda c: c["th"].pop("title"), ["th title", "no text"]),
    "key in one language only": (lambda c: c["ms"].update(extra="x"), ["en extra", "no text"]),
    "unknown placeholder": (lambda c: c["ru"].update(files="{n} файлов"), ["ru files", "{n}"]),
    "placeholder in a plain entry": (lambda c: c["en"].update(title="Title {x}"), ["en title", "{x}"]),
    "argument left out": (lambda c: c["ms"].update(files="fail"), ["ms files", "argument list differs"]),
    "plural without other": (lambda c: c["en"].update(files="{count, plural, one {{count} file}}"),
                             ["en files", "other"]),
    "unknown plural form": (lambda c: c["ru"].update(
        files="{count, plural, two {{count}} other {{count}}}"), ["ru files", "two"]),
    "unbalanced brace": (lambda c: c["th"].update(files="{count} ไฟล์}"), ["th files", "unbalanced"]),
    "unclosed brace": (lambda c: c["en"].update(files="{count, plural, other {{count} files}"),
                       ["en files", "missing"]),
    "plural over a text": (lambda c: c["en"].update(who="{name, plural, other {{name}}}"),
                           ["en who", "not an int"]),
    "select without other": (lambda c: c["ru"].update(who="{name, select, me {вы}}"),
                             ["ru who", "other"]),
    "unknown argument type": (lambda c: c["args"].update(files={"count": "float"}),
                              ["files", "float"]),
    "keyword as key": (lambda c: [c[l].update({"delete": "x"}) for l in ("en", "ms", "ru", "th")],
                       ["delete", "member name"]),
}


def write(folder, catalogue):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "args.json"), "w", encoding="utf-8") as f:
        json.dump(catalogue["args"], f, ensure_ascii=False)
    for lang in ("en", "ms", "ru", "th"):
        sections = {"texts": catalogue[lang]}
        with open(os.path.join(folder, f"{lang}.json"), "w", encoding="utf-8") as f:
            json.dump(sections, f, ensure_ascii=False)


def run(catalogue, work):
    folder = os.path.join(work, "catalogue")
    out = os.path.join(work, "out")
    write(folder, catalogue)
    return subprocess.run([sys.executable, GENERATOR, "--catalogue", folder, "--out", out],
                          capture_output=True, text=True), out


def main():
    failures = []
    with tempfile.TemporaryDirectory() as work:
        result, out = run(json.loads(json.dumps(GOOD)), work)
        if result.returncode != 0:
            failures.append(f"good catalogue refused: {result.stderr}")
        elif "QString files(int count) const override;" not in open(
                os.path.join(out, "l10n", "app_localizations_languages.h"), encoding="utf-8").read():
            failures.append("good catalogue: accessor missing")
    for name, (change, expected) in BROKEN.items():
        catalogue = json.loads(json.dumps(GOOD))
        change(catalogue)
        with tempfile.TemporaryDirectory() as work:
            result, out = run(catalogue, work)
            if result.returncode == 0:
                failures.append(f"{name}: accepted")
            elif os.path.exists(out):
                failures.append(f"{name}: wrote output although refused")
            for text in expected:
                if text not in result.stderr:
                    failures.append(f"{name}: message lacks '{text}': {result.stderr.strip()}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
