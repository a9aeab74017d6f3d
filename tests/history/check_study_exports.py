#!/usr/bin/env python3
"""Reads the study list's exports back with Python's csv module, as a
spreadsheet or a flash-card program's import would, and checks that every
one of 1,000 awkward words comes back whole, each field in its column.

usage: check_study_exports.py WRITE_STUDY_EXPORTS"""
import csv
import json
import os
import subprocess
import sys
import tempfile


def expected_fields(text):
    # Inside a field a line break is written as LF, whatever it was.
    return text.replace("\r\n", "\n").replace("\r", "\n")


def main():
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.argv[1], tmp], check=True)
        with open(os.path.join(tmp, "words.json"), encoding="utf-8") as f:
            words = [[expected_fields(h), expected_fields(t), d] for h, t, d in json.load(f)]
        assert len(words) == 1000, len(words)

        # Tab-separated: Anki's three header lines, then one card a row.
        with open(os.path.join(tmp, "study.txt"), encoding="utf-8", newline="") as f:
            headers = [f.readline() for _ in range(3)]
            assert headers == ["#separator:tab\n", "#html:false\n", "#tags column:3\n"], headers
            rows = list(csv.reader(f, delimiter="\t", quotechar='"', doublequote=True, strict=True))
        check(rows, words, "tab-separated")

        # CSV: UTF-8 with its byte-order mark, a header row.
        with open(os.path.join(tmp, "study.csv"), "rb") as f:
            assert f.read(3) == b"\xef\xbb\xbf", "no byte-order mark"
        with open(os.path.join(tmp, "study.csv"), encoding="utf-8-sig", newline="") as f:
            rows = list(csv.reader(f, strict=True))
        assert rows[0] == ["Headword", "Translation", "Direction"], rows[0]
        check(rows[1:], words, "CSV")
    print("1000 words read back whole from both exports")


def check(rows, words, what):
    assert len(rows) == len(words), f"{what}: {len(rows)} rows for {len(words)} words"
    for i, (row, word) in enumerate(zip(rows, words)):
        assert row == word, f"{what}: row {i}: read {row!r}, wrote {word!r}"


if __name__ == "__main__":
    main()
