#!/usr/bin/python3
"""Checks tq73ctl's JSON against the schemas of schemas/.

--outputs DIR: every document kept in DIR (a whole JSON document per file, or JSON Lines) must be valid under the
schema of its "format"; a file that holds no document fails.
--refused DIR: each file NAME-WHAT.json holds a "document" that NAME.schema.json must refuse, and the words of
the refusal, "refused because", so that it is refused for that reason and not another.
The schemas themselves must be valid draft 2020-12 schemas.
"""

import argparse
import collections
import json
import pathlib
import sys

from jsonschema import Draft202012Validator

try:  # jsonschema 4.18 and later resolve references through a registry
    from referencing import Registry, Resource
    from referencing.jsonschema import DRAFT202012
except ImportError:  # Debian 12's 4.10
    Registry = None
    from jsonschema import RefResolver

# The schema of each "format".
SCHEMA_OF_FORMAT = {
    "tq73ctl": "configuration",
    "tq73ctl-list": "list",
    "tq73ctl-run": "run",
    "tq73ctl-watch": "watch",
    "tq73ctl-receipt": "receipt",
}


def load_validators(folder):
    schemas = {}
    for path in sorted(folder.glob("*.schema.json")):
        schema = json.loads(path.read_text(encoding="utf-8"))
        Draft202012Validator.check_schema(schema)
        schemas[path] = schema
    # Each schema refers to the others by their file names, resolved against its own.
    validators = {}
    if Registry is not None:
        registry = Registry().with_resources(
            (path.name, Resource.from_contents(schema, default_specification=DRAFT202012))
            for path, schema in schemas.items())
        for path, schema in schemas.items():
            validators[path.name.removesuffix(".schema.json")] = Draft202012Validator(schema, registry=registry)
        return validators
    store = {path.resolve().as_uri(): schema for path, schema in schemas.items()}
    for path, schema in schemas.items():
        resolver = RefResolver(base_uri=path.resolve().as_uri(), referrer=schema, store=store)
        validators[path.name.removesuffix(".schema.json")] = Draft202012Validator(schema, resolver=resolver)
    return validators


def documents(text):
    """The documents of a file: itself when it is one, else each of its lines."""
    try:
        return [json.loads(text)]
    except json.JSONDecodeError:
        return [json.loads(line) for line in text.splitlines() if line.strip()]


def errors_of(validator, document):
    return ["%s: %s" % ("/".join(str(p) for p in error.absolute_path) or "(document)", error.message)
            for error in validator.iter_errors(document)]


def check_outputs(validators, folder):
    failures = []
    kinds = collections.Counter()
    for path in sorted(p for p in folder.rglob("*") if p.is_file()) if folder.is_dir() else []:
        try:
            found = documents(path.read_text(encoding="utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as error:
            failures.append("%s: not JSON: %s" % (path.name, error))
            continue
        if not found:
            failures.append("%s: no document" % path.name)
        for number, document in enumerate(found, 1):
            where = "%s, document %d" % (path.name, number)
            kind = SCHEMA_OF_FORMAT.get(document.get("format")) if isinstance(document, dict) else None
            if kind is None:
                failures.append("%s: no known \"format\"" % where)
                continue
            kinds[kind] += 1
            failures += ["%s (%s): %s" % (where, kind, error) for error in errors_of(validators[kind], document)]
    print("checked: " + (", ".join("%s %d" % item for item in sorted(kinds.items())) or "nothing"))
    return failures


def messages(errors):
    """The messages of errors and of the errors under them (those of each branch of a oneOf)."""
    for error in errors:
        yield error.message
        yield from messages(error.context)


def check_refused(validators, folder):
    failures = []
    count = collections.Counter()
    for path in sorted(folder.glob("*.json")):
        kind = path.name.split("-", 1)[0]
        if kind not in validators:
            failures.append("%s: names no schema" % path.name)
            continue
        count[kind] += 1
        case = json.loads(path.read_text(encoding="utf-8"))
        found = list(messages(validators[kind].iter_errors(case["document"])))
        if not found:
            failures.append("%s: %s.schema.json accepts it" % (path.name, kind))
        elif not any(case["refused because"] in message for message in found):
            failures.append("%s: refused for another reason: %s" % (path.name, "; ".join(found)))
    for kind in sorted(set(validators) - set(count)):
        failures.append("%s.schema.json has no document it must refuse" % kind)
    print("refused: " + ", ".join("%s %d" % item for item in sorted(count.items())))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--schemas", type=pathlib.Path, required=True)
    parser.add_argument("--outputs", type=pathlib.Path)
    parser.add_argument("--refused", type=pathlib.Path)
    options = parser.parse_args()
    validators = load_validators(options.schemas)
    failures = []
    if options.outputs:
        failures += check_outputs(validators, options.outputs)
    if options.refused:
        failures += check_refused(validators, options.refused)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
