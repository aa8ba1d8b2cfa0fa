#!/usr/bin/env python3
"""The layering check passes a tree that keeps its READMEs' rules and fails one that breaks them."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layers.py")


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def run(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


def main():
    with tempfile.TemporaryDirectory() as root:
        write(root, "base/README.md", "# base\n\nDepends on: nothing of ours.\n")
        write(root, "base/base.h", "#pragma once\n")
        write(root, "upper/README.md", "# upper\n\nMay depend on: `base`,\nQt Core.\n")
        write(root, "upper/upper.h", '#include "base/base.h"\n#include "upper/other.h"\n#include <QString>\n')
        write(root, "tests/anything.cpp", '#include "upper/upper.h"\n')
        ok = run(root)
        assert ok.returncode == 0, ok.stdout + ok.stderr

        write(root, "base/bad.cpp", '#include "base/base.h"\n\n#include "upper/upper.h"\n')
        broken = run(root)
        assert broken.returncode == 1, broken.stdout
        assert 'base/bad.cpp:3: includes "upper/upper.h"' in broken.stdout, broken.stdout

        os.remove(os.path.join(root, "base/bad.cpp"))
        write(root, "base/CMakeLists.txt", "zelvaro_library(base_lib SOURCES base.cpp PUBLIC Qt6::Core)\n")
        write(root, "upper/CMakeLists.txt",
              "zelvaro_library(upper_lib SOURCES upper.cpp\n  PUBLIC Qt6::Core)\n")
        unlinked = run(root)
        assert unlinked.returncode == 1, unlinked.stdout
        assert ('upper/upper.h:1: includes "base/base.h" of target `base_lib`, which `upper_lib` '
                "does not link") in unlinked.stdout, unlinked.stdout

        write(root, "upper/CMakeLists.txt",
              "zelvaro_library(upper_lib SOURCES upper.cpp\n  PUBLIC Qt6::Core\n  PRIVATE base_lib)\n")
        private = run(root)
        assert private.returncode == 1 and "links only PRIVATE" in private.stdout, private.stdout

        write(root, "upper/CMakeLists.txt",
              "zelvaro_library(upper_lib SOURCES upper.cpp\n  PUBLIC Qt6::Core base_lib)\n")
        linked = run(root)
        assert linked.returncode == 0, linked.stdout + linked.stderr

        write(root, "loose/file.cpp", "int x;\n")
        unowned = run(root)
        assert unowned.returncode == 1 and "loose/file.cpp: no README.md" in unowned.stdout, unowned.stdout
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
