"""The keys every object of the model schemas may have, and the defaults of the optional ones.

A key that is not listed for its object fails the generation with a message naming the object
and the key, so a mistyped option ("asyncLoadr") never passes silently as "not given". An
optional key that is left out takes the default listed here; the committed schema files leave
out every value equal to its default, so what a type or field states is what sets it apart.

Each table maps a key to REQUIRED, OPTIONAL (no default: absent stays absent) or its default.
"""

import copy
from pathlib import Path

from schema_common import FIELD_KINDS, SchemaError, load_json

REQUIRED = object()
OPTIONAL = object()

# ---- model/schema/records.json ----------------------------------------------------------------

RECORDS_FILE = {'description': OPTIONAL, 'types': REQUIRED}

RECORD_TYPE = {
    'name': REQUIRED, 'typeName': REQUIRED, 'endpoint': REQUIRED, 'group': REQUIRED, 'fields': REQUIRED,
    'base': 'ZymDataItem',
    'toString': OPTIONAL,
    'extensible': OPTIONAL,
    'predefined': [],
    'calendarDates': False,
    'createOnServer': False,
    'postItemsSeparately': False,
}

TO_STRING = {'field': REQUIRED, 'suffix': ''}
EXTENSIBLE = {'additionalDataField': REQUIRED, 'extensionTypeField': REQUIRED}
PREDEFINED = {'accessor': REQUIRED, 'id': REQUIRED}

FIELD_COMMON = {'name': REQUIRED, 'kind': REQUIRED, 'primaryKey': False}
# The options each kind takes besides the common keys; an option of another kind is an error.
FIELD_OPTIONS = {
    'String': {'maxLength': 0, 'presentation': ''},
    'Int': {},
    'Bool': {},
    'Double': {'decimals': REQUIRED},
    'Date': {'dateForm': REQUIRED},
    'Binary': {},
    'EnumReference': {'target': REQUIRED},
    'Reference': {'target': REQUIRED, 'asyncLoader': False},
    'UntypedReference': {'defaultType': REQUIRED},
    'ReferenceList': {'target': REQUIRED},
}
assert set(FIELD_OPTIONS) == set(FIELD_KINDS)

# ---- model/schema/registration_order.json, handwritten.json -----------------------------------

ORDER_FILE = {'description': OPTIONAL, 'records': REQUIRED, 'enumerations': OPTIONAL}
HANDWRITTEN_FILE = {'description': OPTIONAL, 'types': REQUIRED}

# ---- model/schema/enums.json --------------------------------------------------------------------

ENUMS_FILE = {'description': OPTIONAL, 'languages': OPTIONAL, 'enumerations': REQUIRED}
ENUMERATION = {
    'name': REQUIRED, 'unit': REQUIRED, 'doc': REQUIRED, 'values': REQUIRED,
    'topic': OPTIONAL,
    'registrationOrder': OPTIONAL,
    'sharedValues': False,
}
ENUM_VALUE = {'value': REQUIRED, 'id': REQUIRED, 'names': REQUIRED, 'idAssigned': False}

# ---- model/schema/client_enums.json -------------------------------------------------------------

CLIENT_ENUMS_FILE = {'description': OPTIONAL, 'enumerations': REQUIRED}
CLIENT_ENUMERATION = {
    'name': REQUIRED, 'doc': REQUIRED, 'members': REQUIRED,
    'topic': OPTIONAL,
    'namespace': OPTIONAL,
    'fields': [],
}
CLIENT_FIELD = {'name': REQUIRED, 'type': REQUIRED}
CLIENT_MEMBER = {'index': REQUIRED, 'id': REQUIRED, 'data': {}, 'idAssigned': False}


# ---- walking a schema ----------------------------------------------------------------------------

def _label(obj, key, fallback):
    value = obj.get(key) if isinstance(obj, dict) else None
    return value if isinstance(value, (str, int)) else fallback


def _items(obj, key):
    """The list under key of an object that has passed its own check (empty when absent)."""
    value = obj.get(key, [])
    if not isinstance(value, list):
        raise SchemaError(f'"{key}" must be a list')
    return value


def records_objects(schema):
    """Every object of records.json with its key table and a name for messages, parents first
    (a field's table depends on its kind, which is read after the field's own check)."""
    yield schema, RECORDS_FILE, 'top level'
    for i, t in enumerate(_items(schema, 'types')):
        where = f'type {_label(t, "name", f"#{i + 1}")}'
        yield t, RECORD_TYPE, where
        if isinstance(t.get('toString'), dict):
            yield t['toString'], TO_STRING, f'{where}, toString'
        if isinstance(t.get('extensible'), dict):
            yield t['extensible'], EXTENSIBLE, f'{where}, extensible'
        for j, p in enumerate(_items(t, 'predefined')):
            yield p, PREDEFINED, f'{where}, predefined record {_label(p, "accessor", f"#{j + 1}")}'
        for j, f in enumerate(_items(t, 'fields')):
            field_where = f'{where}, field {_label(f, "name", f"#{j + 1}")}'
            kind = f.get('kind') if isinstance(f, dict) else None
            if kind not in FIELD_OPTIONS:
                raise SchemaError(f'{field_where}: unknown kind {kind!r}')
            yield f, {**FIELD_COMMON, **FIELD_OPTIONS[kind]}, f'{field_where} ({kind})'


def enums_objects(schema):
    yield schema, ENUMS_FILE, 'top level'
    for i, e in enumerate(_items(schema, 'enumerations')):
        where = f'enumeration {_label(e, "name", f"#{i + 1}")}'
        yield e, ENUMERATION, where
        for v in _items(e, 'values'):
            yield v, ENUM_VALUE, f'{where}, value {_label(v, "value", "?")}'


def client_enums_objects(schema):
    yield schema, CLIENT_ENUMS_FILE, 'top level'
    for i, e in enumerate(_items(schema, 'enumerations')):
        where = f'client enumeration {_label(e, "name", f"#{i + 1}")}'
        yield e, CLIENT_ENUMERATION, where
        for f in _items(e, 'fields'):
            yield f, CLIENT_FIELD, f'{where}, field {_label(f, "name", "?")}'
        for m in _items(e, 'members'):
            yield m, CLIENT_MEMBER, f'{where}, member {_label(m, "id", "?")}'


def file_object(table):
    """For a file that is one flat object (registration order, hand-written types)."""
    def objects(schema):
        yield schema, table, 'top level'
    return objects


# ---- checking and rewriting -----------------------------------------------------------------------

def conform(schema, objects):
    """Checks every object of a loaded schema file against its key table and fills in the
    defaults of the optional keys it leaves out; gives the schema back."""
    for obj, table, where in objects(schema):
        if not isinstance(obj, dict):
            raise SchemaError(f'{where}: expected an object')
        unknown = [k for k in obj if k not in table]
        if unknown:
            listed = ', '.join(repr(k) for k in unknown)
            raise SchemaError(f'{where}: unknown key{"s" if len(unknown) > 1 else ""} {listed} '
                              f'(known keys: {", ".join(table)})')
        missing = [k for k, default in table.items() if default is REQUIRED and k not in obj]
        if missing:
            raise SchemaError(f'{where}: missing key {missing[0]!r}')
        for key, default in table.items():
            if key not in obj and default is not REQUIRED and default is not OPTIONAL:
                obj[key] = copy.deepcopy(default)
    return schema


def load(path, objects):
    """A schema file read, its keys checked and the defaults filled in; the file's name
    leads every message."""
    try:
        return conform(load_json(path), objects)
    except SchemaError as error:
        raise SchemaError(f'{Path(path).name}: {error}') from None
