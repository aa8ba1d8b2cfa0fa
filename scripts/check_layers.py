#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder its layer may not use.

Each folder that is a layer has a README.md with a paragraph starting "May depend on:" (or "Depends on:");
the project folders named there in backticks (`platform/runtime`, `data_framework/records`)
are the layers its files may include, each with its sub-folders. A file belongs to the
nearest folder above it that has such a README. Tests and benchmarks are not layers.
"""
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIP_TOP = {"tests", "benchmarks", "scripts", "cmake", ".git", ".ci"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
RULE = re.compile(r"^(?:May depend on|Depends on):(.*?)(?:\n\s*\n|\Z)", re.MULTILINE | re.DOTALL)
TICKED = re.compile(r"`([^`]+)`")


def is_skipped(rel):
    top = rel.split("/", 1)[0]
    return top in SKIP_TOP or top.startswith("build")


def read_layers():
    layers = {}
    for folder, dirs, files in os.walk(ROOT):
        rel = os.path.relpath(folder, ROOT).replace(os.sep, "/")
        if rel != "." and is_skipped(rel):
            dirs[:] = []
            continue
        if rel == "." or "README.md" not in files:
            continue
        with open(os.path.join(folder, "README.md"), encoding="utf-8") as f:
            match = RULE.search(f.read())
        if not match:
            continue
        allowed = set()
        for name in TICKED.findall(match.group(1)):
            name = name.strip().rstrip("/")
            if os.path.isdir(os.path.join(ROOT, name)):
                allowed.add(name)
        layers[rel] = allowed
    return layers


def owner(path, layers):
    parts = path.split("/")
    for end in range(len(parts), 0, -1):
        candidate = "/".join(parts[:end])
        if candidate in layers:
            return candidate
    return None


def within(folder, parent):
    return folder == parent or folder.startswith(parent + "/")


def main():
    layers = read_layers()
    problems = []
    for folder, dirs, files in os.walk(ROOT):
        rel_folder = os.path.relpath(folder, ROOT).replace(os.sep, "/")
        if rel_folder != "." and is_skipped(rel_folder):
            dirs[:] = []
            continue
        for name in files:
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            rel = f"{rel_folder}/{name}" if rel_folder != "." else name
            mine = owner(rel_folder, layers) if rel_folder != "." else None
            if mine is None:
                if rel_folder != ".":
                    problems.append(f"{rel}: no README.md with 'May depend on:' above it")
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for line_no, include in ((text.count("\n", 0, m.start(1)) + 1, m.group(1))
                                     for m in INCLUDE.finditer(text)):
                if "/" not in include:
                    continue  # a header beside the file
                theirs = owner(os.path.dirname(include), layers)
                if theirs is None or theirs == mine:
                    continue
                if any(within(theirs, allowed) for allowed in layers[mine]):
                    continue
                problems.append(f"{rel}:{line_no}: includes \"{include}\" of `{theirs}`, "
                                f"which `{mine}` may not depend on")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the layering", file=sys.stderr)
        return 1
    print(f"layering: {len(layers)} layers, no include breaks them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
