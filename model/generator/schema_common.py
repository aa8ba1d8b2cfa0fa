"""Shared helpers of the model code generators: reading the schemas and naming things in C++.

Identifier rule (applies to every name a generator derives from a schema: accessors of
fields, referents, loaders, predefined records and enumeration values): a name that is a
C++ keyword, an alternative operator token, or a name that Qt or the C library defines as
a macro (signals, slots, emit, foreach, forever, major, minor, unix, linux, errno, assert)
gets one trailing underscore ("friend" -> "friend_", "template" -> "template_",
"default" -> "default_"). Nothing else is renamed, so a field "friendId" keeps its
accessor "friendId" and only its referent accessor becomes "friend_".
Setters are "set" + the name with its first letter in upper case ("setFriend", which is
no keyword, so it keeps no underscore).
"""

import json
import re
from pathlib import Path

RESERVED_NAMES = frozenset("""
    alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t
    char16_t char32_t class compl concept const consteval constexpr constinit const_cast
    continue co_await co_return co_yield decltype default delete do double dynamic_cast
    else enum explicit export extern false float for friend goto if inline int long
    mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected
    public register reinterpret_cast requires return short signed sizeof static
    static_assert static_cast struct switch template this thread_local throw true try
    typedef typeid typename union unsigned using virtual void volatile wchar_t while xor
    xor_eq
""".split()) | frozenset('signals slots emit foreach forever major minor unix linux errno assert'.split())

FIELD_KINDS = ('String', 'Int', 'Bool', 'Double', 'Date', 'Binary', 'EnumReference', 'Reference',
               'UntypedReference', 'ReferenceList')
DATE_FORMS = ('dateTime', 'dateOnly', 'timeOnly')


class SchemaError(Exception):
    pass


def load_json(path):
    with open(path, encoding='utf-8') as fh:
        return json.load(fh)


def cpp_name(name):
    """The C++ identifier for a schema name (see the rule at the top of this module)."""
    if not re.fullmatch(r'[A-Za-z_][A-Za-z0-9_]*', name):
        raise SchemaError(f'not an identifier: {name!r}')
    return name + '_' if name in RESERVED_NAMES else name


def setter_name(name):
    return 'set' + name[0].upper() + name[1:]


def snake_case(name):
    """File stem of a type: "MatchItem" -> "match_item", "VKAPIToken" -> "vkapi_token",
    "GPTRequestDoc" -> "gpt_request_doc", "LiteDBLogItem" -> "lite_db_log_item"."""
    s = re.sub(r'([A-Z]+)([A-Z][a-z])', r'\1_\2', name)
    s = re.sub(r'([a-z0-9])([A-Z])', r'\1_\2', s)
    return s.lower()


def cpp_string(text):
    """A C++ string literal for a QString (UTF-8 source, QStringLiteral)."""
    escaped = text.replace('\\', '\\\\').replace('"', '\\"')
    return f'QStringLiteral("{escaped}")'


def referent_name(field_name):
    """The accessor of the record a reference field "xId" points to: "x"."""
    if not field_name.endswith('Id') or len(field_name) <= 2:
        raise SchemaError(f'reference field without the Id ending: {field_name}')
    return field_name[:-2]


def validate_records(schema):
    """Structural checks of records.json; returns {name: type} in file order."""
    types = {}
    for t in schema['types']:
        name = t['name']
        if name in types:
            raise SchemaError(f'type declared twice: {name}')
        types[name] = t
    for t in schema['types']:
        base = t['base']
        if base != 'ZymDataItem' and base not in types:
            raise SchemaError(f'{t["name"]}: unknown base {base}')
        seen = set()
        keys = 0
        for f in t['fields']:
            if f['name'] in seen:
                raise SchemaError(f'{t["name"]}: field {f["name"]} declared twice')
            seen.add(f['name'])
            kind = f['kind']
            if kind not in FIELD_KINDS:
                raise SchemaError(f'{t["name"]}.{f["name"]}: unknown kind {kind}')
            if kind in ('Reference', 'ReferenceList') and f.get('target') not in types:
                raise SchemaError(f'{t["name"]}.{f["name"]}: target {f.get("target")} is not declared')
            if kind == 'EnumReference' and not f.get('target'):
                raise SchemaError(f'{t["name"]}.{f["name"]}: enumeration missing')
            if kind == 'UntypedReference' and f.get('defaultType') not in set(types) | {'ZymDataItem'}:
                raise SchemaError(f'{t["name"]}.{f["name"]}: default type {f.get("defaultType")} is not declared')
            if kind == 'Date' and f.get('dateForm') not in DATE_FORMS:
                raise SchemaError(f'{t["name"]}.{f["name"]}: date form missing')
            if kind == 'Double' and not isinstance(f.get('decimals'), int):
                raise SchemaError(f'{t["name"]}.{f["name"]}: decimals missing')
            if kind in ('Reference', 'UntypedReference'):
                referent_name(f['name'])
            keys += bool(f['primaryKey'])
        if base == 'ZymDataItem' and keys != 1:
            raise SchemaError(f'{t["name"]}: needs exactly one primary key field, has {keys}')
        if base != 'ZymDataItem' and keys:
            raise SchemaError(f'{t["name"]}: a derived type takes its key from its base')
    for t in schema['types']:
        text_field = t.get('toString', {}).get('field')
        if text_field and text_field not in {f['name'] for f in all_fields(types, t['name'])}:
            raise SchemaError(f'{t["name"]}: toString reads {text_field}, which is no field of the type')
        if t['calendarDates']:
            # Getters read calendar days themselves; those the base defines would not.
            for ancestor in base_chain(types, t['name']):
                if not types[ancestor]['calendarDates'] and any(
                        f['kind'] == 'Date' and f['dateForm'] == 'dateOnly' for f in types[ancestor]['fields']):
                    raise SchemaError(f'{t["name"]}: reads calendar days, its base {ancestor} with date-only '
                                      'fields does not')
    return types


def base_chain(types, name):
    """The declared ancestors of a type, nearest first."""
    chain = []
    base = types[name]['base']
    while base != 'ZymDataItem':
        chain.append(base)
        base = types[base]['base']
    return chain


def all_fields(types, name):
    """Fields of a type including those it inherits, in registration order."""
    fields = []
    for ancestor in reversed(base_chain(types, name)):
        fields += types[ancestor]['fields']
    return fields + types[name]['fields']


def write_if_changed(path, text):
    """Keeps timestamps of unchanged outputs so a regeneration does not rebuild everything."""
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    if path.exists() and path.read_text(encoding='utf-8') == text:
        return False
    path.write_text(text, encoding='utf-8')
    return True
