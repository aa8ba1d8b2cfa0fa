#!/usr/bin/env python3
"""The catalogue of named server functions: the committed one lists 96 distinct functions
with distinct paths, and the generator refuses a catalogue with an unknown key, kind or
request, naming the function.

Usage: server_functions_catalogue_test.py <model/data_controller folder>
"""

import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

FOLDER = Path(sys.argv.pop(1) if len(sys.argv) > 1 else Path(__file__).parents[3] / 'model' / 'data_controller')
GENERATOR = FOLDER / 'generate_server_functions.py'


def generate(catalogue):
    with tempfile.TemporaryDirectory() as out:
        path = Path(out) / 'catalogue.json'
        path.write_text(json.dumps(catalogue), encoding='utf-8')
        result = subprocess.run([sys.executable, str(GENERATOR), '--catalogue', str(path),
                                 '--out', out], capture_output=True, text=True)
        source = Path(out) / 'model' / 'data_controller' / 'server_functions_generated.cpp'
        return result, source.read_text(encoding='utf-8') if source.exists() else ''


class Catalogue(unittest.TestCase):
    def test_the_committed_catalogue_lists_97_distinct_functions(self):
        # The 96 functions of the controller's catalogue and the payment status check.
        functions = json.loads((FOLDER / 'server_functions.json').read_text(encoding='utf-8'))['functions']
        self.assertEqual(len(functions), 97)
        self.assertEqual(len({f['name'] for f in functions}), 97)
        self.assertEqual(len({f['path'] for f in functions}), 97)
        self.assertIn('getPhonePeSdkPaymentStatus', {f['name'] for f in functions})
        attempts = {f['name']: f['attempts'] for f in functions if 'attempts' in f}
        self.assertEqual(attempts, {'checkEULASign': 100, 'getWebSocketEndpoint': 10})
        once = {f['name'] for f in functions if f.get('once')}
        for name in ('mergeObjects', 'massDeletePlayers', 'activateAccessLink',
                     'activateReusableAccessLink', 'cancelPayment', 'signEULA'):
            self.assertIn(name, once)

    def test_fixed_texts_and_kinds_are_written_as_the_frame_encodes_them(self):
        result, source = generate({'functions': [
            {'name': 'f', 'path': 'F', 'params': [['a', 'flag'], ['n', {'fixed': '4'}]],
             'result': 'texts', 'once': True, 'attempts': 5}]})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('named["a"] = sf::flag(a);', source)
        self.assertIn('named["n"] = sf::text(QStringLiteral("4"));', source)
        self.assertIn('.path = QStringLiteral("/Api/F"), .attempts = 5, .repeatable = false', source)

    def test_mistakes_name_their_function(self):
        cases = [
            ({'name': 'f', 'path': 'F', 'result': 'texts', 'atempts': 3}, 'atempts'),
            ({'name': 'f', 'path': 'F', 'result': 'text'}, 'unknown result'),
            ({'name': 'f', 'path': 'F', 'result': 'texts', 'params': [['a', 'txt']]}, 'txt'),
            ({'name': 'f', 'path': 'F', 'result': 'texts', 'request': 'mine'}, 'mine'),
            ({'name': 'f', 'path': 'F', 'result': 'texts', 'params': [['a', {'value': 1}]]},
             'fixed'),
        ]
        for function, word in cases:
            result, _ = generate({'functions': [function]})
            self.assertNotEqual(result.returncode, 0, function)
            self.assertIn('f:', result.stderr)
            self.assertIn(word, result.stderr)
        result, _ = generate({'functions': [{'name': 'f', 'path': 'F', 'result': 'texts'}] * 2})
        self.assertIn('listed twice', result.stderr)


if __name__ == '__main__':
    unittest.main()
