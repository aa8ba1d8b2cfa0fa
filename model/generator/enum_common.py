"""Helpers of the enumeration generator that the shared schema module does not have.

Identifier rule for enumeration values, on top of schema_common.cpp_name (a C++ keyword gets
one trailing underscore: `private` -> `private_`): a value identifier that equals a member
the generated class itself declares or inherits from ZymEnum and ZymDataItem (`value`,
`name`, `fromValue`, `code` ...) gets the trailing underscore as well, so no getter hides a
member of the base. Client-side members keep their identifiers inside their `enum class`
unless they are keywords or Qt macros. The text forms ("EObjectAccessType.private") always use the
identifier as written in the schema, never the escaped one.
"""

from schema_common import SchemaError, cpp_name

LANGUAGES = ('en', 'ms', 'ru', 'th')

# Members of the generated enumeration classes and of their bases that a static value getter
# must not hide.
CLASS_MEMBERS = frozenset("""
    value name code is fromValue getAllValues initialize typeName getNewObject make getAll
    toString equal hashCode allOf allValuesOf hasValues setAllValues storeValues
    resetForTesting id setId state docState isEmpty isNotEmpty clone fieldValues itemType
    fieldList apiRequestItems
""".split())

# Qt's keyword macros: as identifiers they would vanish or expand.
QT_MACROS = frozenset('emit slots signals foreach forever'.split())

CLIENT_FIELD_TYPES = {'double': 'double', 'int': 'int', 'string': 'QString'}


def value_getter_name(identifier):
    name = cpp_name(identifier)
    return name + '_' if name in CLASS_MEMBERS or name in QT_MACROS else name


def member_name(identifier):
    """A client-side member or a Code enumerator: keywords and Qt macros escaped."""
    name = cpp_name(identifier)
    return name + '_' if name in QT_MACROS else name


def c_string(text):
    """A plain C string literal holding UTF-8 text as written in the (UTF-8) source file."""
    out = []
    for ch in text:
        if ch in '\\"':
            out.append('\\' + ch)
        elif ch == '\n':
            out.append('\\n')
        elif ord(ch) < 0x20:
            out.append(f'\\x{ord(ch):02x}')
        else:
            out.append(ch)
    return '"' + ''.join(out) + '"'


def registration_order(enum):
    """Integers in the order initialize enters them: ascending unless the schema says so."""
    values = [v['value'] for v in enum['values']]
    order = enum.get('registrationOrder')
    if order is None:
        return values
    if sorted(order) != sorted(values) or len(set(order)) != len(order):
        raise SchemaError(f'{enum["name"]}: registration order does not list every value once')
    return order


def validate_enums(schema):
    """Structural checks of enums.json; returns the enumerations in file order."""
    enums = schema['enumerations']
    names = set()
    for e in enums:
        if e['name'] in names:
            raise SchemaError(f'enumeration declared twice: {e["name"]}')
        names.add(e['name'])
        seen_values, seen_ids = set(), set()
        previous = None
        for v in e['values']:
            if not isinstance(v['value'], int):
                raise SchemaError(f'{e["name"]}: value {v["value"]!r} is no integer')
            if previous is not None and v['value'] <= previous:
                raise SchemaError(f'{e["name"]}: values not ascending at {v["value"]}')
            previous = v['value']
            getter = value_getter_name(v['id'])
            if getter in seen_ids:
                raise SchemaError(f'{e["name"]}: identifier {v["id"]} used twice')
            seen_ids.add(getter)
            seen_values.add(v['value'])
            if tuple(v['names']) != LANGUAGES:
                raise SchemaError(f'{e["name"]}.{v["id"]}: names must be given as {LANGUAGES}')
        registration_order(e)
        if e['sharedValues']:
            for v in e['values']:
                if len(set(v['names'].values())) != 1:
                    raise SchemaError(f'{e["name"]}.{v["id"]}: shared values need one name')
    return enums


def validate_client_enums(schema):
    enums = schema['enumerations']
    names = set()
    for e in enums:
        key = (e.get('namespace', ''), e['name'])
        if key in names:
            raise SchemaError(f'client enumeration declared twice: {e["name"]}')
        names.add(key)
        fields = {f['name']: f['type'] for f in e['fields']}
        for t in fields.values():
            if t not in CLIENT_FIELD_TYPES:
                raise SchemaError(f'{e["name"]}: unknown field type {t}')
        indexes, ids = set(), set()
        for m in e['members']:
            if m['index'] in indexes or m['id'] in ids:
                raise SchemaError(f'{e["name"]}: member {m["id"]} repeats an index or identifier')
            indexes.add(m['index'])
            ids.add(m['id'])
            if set(m['data']) != set(fields):
                raise SchemaError(f'{e["name"]}.{m["id"]}: data must give exactly {sorted(fields)}')
    return enums
