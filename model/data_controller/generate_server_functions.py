#!/usr/bin/env python3
"""Writes the named server functions of DataControllerGenerated from server_functions.json:
the declarations (an include file read inside the class) and their definitions.

    generate_server_functions.py --catalogue server_functions.json --out <folder>

Every function follows the calling frame of server_function_frame.h; the catalogue gives
the parameters in the server's order, fixed texts, where the request parameters come from,
the result and the exceptions (attempts, one-shot functions, progress, fixed references).
A key or kind the catalogue does not know fails the generation with its function's name.
"""
import argparse
import json
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'generator'))
from schema_common import snake_case, write_if_changed  # noqa: E402

KEYS = {'name', 'path', 'params', 'request', 'result', 'attempts', 'once', 'progress', 'references'}
REQUESTS = {'new', 'caller', 'filter', 'positional'}

# kind -> (C++ argument type, encoder call on the argument `a`)
SIMPLE_KINDS = {
    'text': ('const QString&', 'sf::text({a})'),
    'flag': ('bool', 'sf::flag({a})'),
    'integer': ('std::int64_t', 'sf::integer({a})'),
    'real': ('double', 'sf::real({a})'),
    'date': ('const datetime::DateTime&', 'sf::date({a})'),
    'enum': ('std::int64_t', 'sf::enumeration({a})'),
    'texts': ('const QStringList&', 'sf::texts({a})'),
    'integers': ('const std::vector<std::int64_t>&', 'sf::integers({a})'),
}
VALUE_RESULTS = {'texts': 'QString', 'integers': 'std::int64_t', 'flags': 'bool',
                 'any': 'nlohmann::ordered_json'}


class CatalogueError(Exception):
    pass


def cpp_string(text):
    escaped = text.replace('\\', '\\\\').replace('"', '\\"')
    return f'QStringLiteral("{escaped}")'


def argument(kind, fn):
    if kind in SIMPLE_KINDS:
        return SIMPLE_KINDS[kind]
    m = re.fullmatch(r'(items?):([A-Za-z]\w*)', kind)
    if not m:
        raise CatalogueError(f'{fn}: unknown parameter kind {kind!r}')
    if m.group(1) == 'item':
        return (f'const std::shared_ptr<const {m.group(2)}>&', 'sf::item({a})')
    return (f'const std::vector<std::shared_ptr<{m.group(2)}>>&', 'sf::items({a})')


def result_type(result, fn):
    if result == 'texts':
        return 'QStringList', None
    if result in VALUE_RESULTS:
        return f'std::vector<{VALUE_RESULTS[result]}>', None
    m = re.fullmatch(r'(items?):([A-Za-z]\w*)', result)
    if not m:
        raise CatalogueError(f'{fn}: unknown result {result!r}')
    if m.group(1) == 'item':
        return f'std::shared_ptr<{m.group(2)}>', m.group(2)
    return f'std::vector<std::shared_ptr<{m.group(2)}>>', m.group(2)


def load(path):
    with open(path, encoding='utf-8') as fh:
        catalogue = json.load(fh)
    functions = catalogue['functions']
    seen = set()
    for f in functions:
        fn = f.get('name', '?')
        unknown = set(f) - KEYS
        if unknown:
            raise CatalogueError(f'{fn}: unknown keys {sorted(unknown)}')
        if fn in seen:
            raise CatalogueError(f'{fn}: listed twice')
        seen.add(fn)
        if f.get('request', 'new') not in REQUESTS:
            raise CatalogueError(f'{fn}: unknown request {f["request"]!r}')
    return functions


def signature(f, qualified):
    fn = f['name']
    args = []
    for name, kind in f.get('params', []):
        if isinstance(kind, dict):
            if set(kind) != {'fixed'}:
                raise CatalogueError(f'{fn}: parameter {name}: only "fixed" may be given')
            continue
        args.append(f'{argument(kind, fn)[0]} {name}')
    request = f.get('request', 'new')
    if request == 'caller':
        args.append('zym::ZymDataRequestParams& filter')
    elif request in ('filter', 'positional'):
        default = '' if qualified else ' = std::nullopt'
        args.append(f'std::optional<zym::ZymDataRequestParams> filter{default}')
    ret, _ = result_type(f['result'], fn)
    owner = 'DataControllerGenerated::' if qualified else ''
    return f'QCoro::Task<{ret}> {owner}{fn}({", ".join(args)})'


def body(f):
    fn = f['name']
    lines = ['  nlohmann::ordered_json named = nlohmann::ordered_json::object();']
    for name, kind in f.get('params', []):
        if isinstance(kind, dict):
            value = f'sf::text({cpp_string(kind["fixed"])})'
        else:
            value = argument(kind, fn)[1].format(a=name)
        lines.append(f'  named["{name}"] = {value};')
    request = f.get('request', 'new')
    if request == 'caller':
        lines.append('  sf::mergeNamed(filter, std::move(named));')
        lines.append('  zym::ZymDataRequestParams params = filter;')
    elif request in ('filter', 'positional'):
        lines.append('  zym::ZymDataRequestParams params = filter ? std::move(*filter) : '
                     'zym::ZymDataRequestParams();')
        lines.append('  sf::mergeNamed(params, std::move(named));')
    else:
        lines.append('  zym::ZymDataRequestParams params;')
        lines.append('  sf::mergeNamed(params, std::move(named));')
    shape = [f'.path = {cpp_string("/Api/" + f["path"])}']
    if 'attempts' in f:
        shape.append(f'.attempts = {int(f["attempts"])}')
    if f.get('once'):
        shape.append('.repeatable = false')
    if f.get('progress'):
        shape.append('.showProgress = true')
    if 'references' in f:
        refs = ', '.join(cpp_string(r) for r in f['references'])
        shape.append(f'.fixedReferences = QStringList{{{refs}}}')
    shape_text = 'sf::FunctionShape{' + ', '.join(shape) + '}'
    result = f['result']
    if result == 'texts':
        call = f'sf::callTextsOf({shape_text}, provider_, std::move(params))'
    elif result in VALUE_RESULTS:
        call = (f'sf::callValuesOf<{VALUE_RESULTS[result]}>({shape_text}, provider_, '
                'std::move(params))')
    elif result.startswith('items:'):
        call = f'sf::callItemsOf<{result[6:]}>({shape_text}, std::move(params))'
    else:
        call = f'sf::callItemOf<{result[5:]}>({shape_text}, std::move(params))'
    lines.append(f'  return {call};')
    return '\n'.join(lines)


def generate(functions):
    types = set()
    for f in functions:
        _, t = result_type(f['result'], f['name'])
        if t:
            types.add(t)
        for _, kind in f.get('params', []):
            if isinstance(kind, str) and ':' in kind:
                types.add(kind.split(':', 1)[1])
    forward = '\n'.join(f'class {t};' for t in sorted(types))
    decls = '\n'.join(f'  [[nodiscard]] {signature(f, False)};' for f in functions)
    header = (
        '// Generated by model/data_controller/generate_server_functions.py from\n'
        '// server_functions.json; read inside the class DataControllerGenerated.\n'
        f'{decls}\n')
    fwd = ('// Generated by model/data_controller/generate_server_functions.py.\n'
           '#pragma once\n\nnamespace model {\n' + forward + '\n}  // namespace model\n')
    includes = '\n'.join(f'#include "model/{snake_case(t)}.h"' for t in sorted(types))
    defs = '\n\n'.join(f'{signature(f, True)} {{\n{body(f)}\n}}' for f in functions)
    source = (
        '// Generated by model/data_controller/generate_server_functions.py from\n'
        '// server_functions.json.\n'
        '#include "model/data_controller/data_controller_generated.h"\n\n'
        '#include "model/data_controller/server_function_frame.h"\n'
        f'{includes}\n\n'
        '#include <utility>\n\n'
        'namespace model {\n\nnamespace sf = server_functions;\n\n'
        f'{defs}\n\n}}  // namespace model\n')
    return header, fwd, source


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--catalogue', required=True)
    parser.add_argument('--out', required=True)
    args = parser.parse_args()
    try:
        header, fwd, source = generate(load(args.catalogue))
    except (CatalogueError, KeyError, ValueError) as e:
        print(f'{args.catalogue}: {e}', file=sys.stderr)
        return 1
    folder = os.path.join(args.out, 'model', 'data_controller')
    os.makedirs(folder, exist_ok=True)
    write_if_changed(os.path.join(folder, 'server_functions.inc'), header)
    write_if_changed(os.path.join(folder, 'server_function_types.h'), fwd)
    write_if_changed(os.path.join(folder, 'server_functions_generated.cpp'), source)
    return 0


if __name__ == '__main__':
    sys.exit(main())
