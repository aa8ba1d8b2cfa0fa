#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder its layer may not use.

Each folder that is a layer has a README.md with a paragraph starting "May depend on:" (or "Depends on:");
the project folders named there in backticks (`platform/runtime`, `data_framework/records`)
are the layers its files may include, each with its sub-folders. A file belongs to the
nearest folder above it that has such a README. Tests and benchmarks are not layers.

The build is held to the same includes: a file compiled into a library of ours (a
`zelvaro_library(...)` in the nearest CMakeLists.txt above it) that includes a header of
another of our libraries must link that library itself, and PUBLIC (or LINK) when the
including file is a header, since the library's users then need it too.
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
LIBRARY = re.compile(r"zelvaro_library\(\s*([\w-]+)(.*?)\)", re.DOTALL)
EXECUTABLE = re.compile(r"add_executable\(\s*[\w-]+(.*?)\)", re.DOTALL)
VARIABLE = re.compile(r"\$\{(\w+)\}")
KEYWORDS = {"SHARED", "SOURCES", "PUBLIC", "PRIVATE", "LINK"}
# Folders whose headers are generated and compiled by a library defined below them.
GENERATED_BY = {"model": "model/generated"}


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


def variable_values(text, name):
    values = []
    for match in re.finditer(r"(?:set|list\(APPEND)\(?\s*%s\s+([^)]*)\)" % re.escape(name), text):
        values += match.group(1).split()
    return values


def read_targets():
    """folder -> (target, public links, all links, files built into other programs)"""
    targets = {}
    for folder, dirs, files in os.walk(ROOT):
        rel = os.path.relpath(folder, ROOT).replace(os.sep, "/")
        if rel != "." and is_skipped(rel):
            dirs[:] = []
            continue
        if rel == "." or "CMakeLists.txt" not in files:
            continue
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as f:
            text = f.read()
        match = LIBRARY.search(text)
        if not match:
            continue
        public, links, section = set(), set(), None
        for word in match.group(2).split():
            names = [word]
            if VARIABLE.fullmatch(word):
                names = variable_values(text, VARIABLE.fullmatch(word).group(1))
            if word in KEYWORDS:
                section = word
                continue
            if section in ("PUBLIC", "PRIVATE", "LINK"):
                links.update(names)
                if section != "PRIVATE":
                    public.update(names)
        elsewhere = set()
        for program in EXECUTABLE.finditer(text):
            elsewhere.update(os.path.basename(word) for word in program.group(1).split())
        targets[rel] = (match.group(1), public, links, elsewhere)
    return targets


def target_of(folder, targets):
    parts = folder.split("/")
    for end in range(len(parts), 0, -1):
        candidate = "/".join(parts[:end])
        if candidate in targets:
            return candidate
        if candidate in GENERATED_BY and GENERATED_BY[candidate] in targets:
            return GENERATED_BY[candidate]
    return None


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
    targets = read_targets()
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
            built_in = target_of(rel_folder, targets)
            if built_in is not None and name in targets[built_in][3]:
                built_in = None  # compiled into a program of its own
            for line_no, include in ((text.count("\n", 0, m.start(1)) + 1, m.group(1))
                                     for m in INCLUDE.finditer(text)):
                if "/" not in include:
                    continue  # a header beside the file
                provider = target_of(os.path.dirname(include), targets)
                if built_in is not None and provider is not None and provider != built_in:
                    mine_target, public, links, _ = targets[built_in]
                    theirs_target = targets[provider][0]
                    if theirs_target not in links:
                        problems.append(f"{rel}:{line_no}: includes \"{include}\" of target "
                                        f"`{theirs_target}`, which `{mine_target}` does not link")
                    elif name.endswith((".h", ".hpp")) and theirs_target not in public:
                        problems.append(f"{rel}:{line_no}: a header includes \"{include}\" of target "
                                        f"`{theirs_target}`, which `{mine_target}` links only PRIVATE")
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
