#!/usr/bin/env python3
"""The model generators on small schemas: options left out take their defaults, and a key
the generator does not know fails the generation with a message that names the type (or
enumeration), the field (or value) and the key.

Usage: schema_keys_test.py <model/generator folder>
"""

import copy
import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

GENERATOR_DIR = Path(sys.argv.pop(1) if len(sys.argv) > 1 else Path(__file__).parents[3] / 'model' / 'generator')

# Two record types with nothing stated that equals a default: no base, no loader, no flags.
RECORDS = {
    'types': [
        {'name': 'City', 'typeName': 'City', 'endpoint': '/Api/City', 'group': 'places',
         'fields': [{'name': 'id', 'kind': 'String', 'primaryKey': True},
                    {'name': 'name', 'kind': 'String'}],
         'toString': {'field': 'name'}},
        {'name': 'Team', 'typeName': 'Team', 'endpoint': '/Api/Team', 'group': 'places',
         'fields': [{'name': 'id', 'kind': 'String', 'primaryKey': True},
                    {'name': 'rank', 'kind': 'Int'},
                    {'name': 'cityId', 'kind': 'Reference', 'target': 'City', 'asyncLoader': True}]},
    ],
}
ORDER = {'records': ['City', 'Team'], 'enumerations': ['EStatus']}
HANDWRITTEN = {'types': []}
NAMES = {'en': 'Open', 'ms': 'Buka', 'ru': 'Открыт', 'th': 'เปิด'}
ENUMS = {'enumerations': [{'name': 'EStatus', 'unit': 'places', 'doc': 'A status.',
                           'values': [{'value': 0, 'id': 'open', 'names': NAMES},
                                      {'value': 1, 'id': 'closed', 'names': NAMES}]}]}
CLIENT_ENUMS = {'enumerations': []}


class GeneratorRun(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.dir = Path(self.folder.name)

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, data):
        (self.dir / name).write_text(json.dumps(data, ensure_ascii=False), encoding='utf-8')

    def records(self, schema, *mode):
        self.write('records.json', schema)
        self.write('registration_order.json', ORDER)
        self.write('handwritten.json', HANDWRITTEN)
        return subprocess.run(
            [sys.executable, str(GENERATOR_DIR / 'generate_records.py'),
             '--schema', str(self.dir / 'records.json'),
             '--order', str(self.dir / 'registration_order.json'),
             '--handwritten', str(self.dir / 'handwritten.json'), *mode],
            capture_output=True, text=True, check=False)

    def enums(self, schema):
        self.write('enums.json', schema)
        self.write('client_enums.json', CLIENT_ENUMS)
        self.write('registration_order.json', ORDER)
        return subprocess.run(
            [sys.executable, str(GENERATOR_DIR / 'generate_enums.py'), '--schema', str(self.dir),
             '--order', str(self.dir / 'registration_order.json'), '--out', str(self.dir / 'enums')],
            capture_output=True, text=True, check=False)

    def assertFailsNaming(self, run, *parts):
        self.assertNotEqual(run.returncode, 0, run.stdout)
        for part in parts:
            self.assertIn(part, run.stderr)


class SchemaKeys(GeneratorRun):
    def test_a_schema_that_leaves_out_defaults_generates(self):
        run = self.records(RECORDS, '--out', str(self.dir / 'out'))
        self.assertEqual(run.returncode, 0, run.stderr)
        header = (self.dir / 'out' / 'model' / 'generated' / 'team_generated.h').read_text(encoding='utf-8')
        self.assertIn('class TeamGenerated : public zym::ZymDataItem', header)
        self.assertIn('cityAsync()', header)
        self.assertEqual(self.enums(ENUMS).returncode, 0)

    def test_a_mistyped_field_key_fails_naming_type_field_and_key(self):
        schema = copy.deepcopy(RECORDS)
        city = schema['types'][1]['fields'][2]
        city['asyncLoadr'] = city.pop('asyncLoader')
        # The configure step lists the outputs first: it fails there already.
        self.assertFailsNaming(self.records(schema, '--list-outputs'),
                               'records.json', 'type Team', 'field cityId', "'asyncLoadr'")

    def test_an_option_of_another_kind_is_unknown_for_this_one(self):
        schema = copy.deepcopy(RECORDS)
        schema['types'][1]['fields'][1]['maxLength'] = 10
        self.assertFailsNaming(self.records(schema, '--out', str(self.dir / 'out')),
                               'type Team', 'field rank', "'maxLength'")
        self.assertFalse((self.dir / 'out').exists())

    def test_a_mistyped_type_key_fails_naming_the_type(self):
        schema = copy.deepcopy(RECORDS)
        schema['types'][0]['calendarDate'] = True
        self.assertFailsNaming(self.records(schema, '--list-outputs'), 'type City', "'calendarDate'")

    def test_a_mistyped_enumeration_value_key_fails_naming_enumeration_value_and_key(self):
        schema = copy.deepcopy(ENUMS)
        schema['enumerations'][0]['values'][1]['idAsigned'] = True
        self.assertFailsNaming(self.enums(schema), 'enums.json', 'enumeration EStatus', 'value 1',
                               "'idAsigned'")


if __name__ == '__main__':
    unittest.main()
