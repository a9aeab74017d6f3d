#!/usr/bin/env python3
"""Writes a StarDict dictionary (.ifo, .idx, .dict) of a FreeDict dictd
dictionary, for timing sdcv on the same data as lexra-lookup.

Usage: bench/stardict_from_freedict.py OUT_DIR [NAME]
NAME defaults to eng-ind: /usr/share/dictd/freedict-NAME.{index,dict.dz}
(Debian's dict-freedict-NAME). The output is generated data: keep it out
of the repository.

StarDict's format, as sdcv reads it:
  NAME.ifo   "StarDict's dict ifo file", then key=value lines: version,
             wordcount, idxfilesize, bookname, sametypesequence=m (each
             article is plain text, no type byte, no terminator).
  NAME.idx   per headword, sorted by ASCII case-insensitive comparison
             and then by bytes: the UTF-8 word, a zero byte, the article's
             offset and size in NAME.dict (32-bit big-endian each).
  NAME.dict  the articles back to back.
"""
import gzip
import os
import struct
import sys

B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"


def b64(text):
    value = 0
    for ch in text:
        value = value * 64 + B64.index(ch)
    return value


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    name = sys.argv[2] if len(sys.argv) > 2 else "eng-ind"
    base = "/usr/share/dictd/freedict-" + name
    data = gzip.open(base + ".dict.dz").read()
    articles = {}
    order = []
    with open(base + ".index", encoding="utf-8") as index:
        for line in index:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 3 or fields[0].startswith("00database"):
                continue
            word = fields[0]
            start, size = b64(fields[1]), b64(fields[2])
            text = data[start:start + size]
            # The dictd article starts with its headword line; the rest is
            # the meaning.
            body = text.split(b"\n", 1)[1] if b"\n" in text else text
            if word not in articles:
                articles[word] = []
                order.append(word)
            articles[word].append(body.strip(b"\n"))
    words = sorted(order, key=lambda w: (w.encode().lower(), w.encode()))
    os.makedirs(out, exist_ok=True)
    idx = bytearray()
    dict_bytes = bytearray()
    for word in words:
        article = b"\n".join(articles[word])
        idx += word.encode() + b"\0" + struct.pack(">II", len(dict_bytes), len(article))
        dict_bytes += article
    stem = os.path.join(out, "freedict-" + name)
    with open(stem + ".idx", "wb") as f:
        f.write(idx)
    with open(stem + ".dict", "wb") as f:
        f.write(dict_bytes)
    with open(stem + ".ifo", "w", encoding="utf-8") as f:
        f.write("StarDict's dict ifo file\nversion=2.4.2\n")
        f.write("wordcount=%d\nidxfilesize=%d\n" % (len(words), len(idx)))
        f.write("bookname=FreeDict %s\nsametypesequence=m\n" % name)
    print("%s: %d headwords" % (stem, len(words)))


if __name__ == "__main__":
    main()
