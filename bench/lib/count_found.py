#!/usr/bin/env python3
"""Counts the found words in lexra-lookup's --json answers (one per line on
standard input) and writes the queries not found to the file named by the
first argument. A miss may still fill the word list with suggestions
(" not found - did you mean:"), so the status decides."""
import json
import sys

found = 0
with open(sys.argv[1], "w", encoding="utf-8") as miss:
    for line in sys.stdin:
        answer = json.loads(line)
        if answer["wordList"] and not answer["status"].strip().startswith("not found"):
            found += 1
        else:
            miss.write(answer["query"] + "\n")
print(found)
