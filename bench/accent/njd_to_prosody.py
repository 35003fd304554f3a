"""Accent phrases from open_jtalk's -ot traces, in talvoro-say --prosody's notation.

Reads traces, one per sentence, each followed by a line "=====", and prints
one notation line per trace, built from the NJD words of its "[Text analysis
result]" part (their final accent, mora count and chain flag) the way
talvoro-say builds its own, so that the two front ends can be compared.
"""
import sys

SMALL = set("ャュョァィゥェォヮ")


def morae(pron):
    out = []
    for c in pron:
        if c == "’":
            continue
        if c in SMALL and out:
            out[-1] += c
        else:
            out.append(c)
    return out


def notation(words):
    phrases = []  # [morae, nucleus, pause after, question]
    start = True
    for word in words:
        fields = word.split(",")
        pron, accent, flag = fields[9], fields[10], fields[-1]
        if pron in ("、", "？"):
            if phrases:
                phrases[-1][2] = True
                phrases[-1][3] = pron == "？"
            start = True
            continue
        if "/" not in accent or int(accent.split("/")[1]) <= 0:
            continue
        if start or flag != "1":
            phrases.append([[], int(accent.split("/")[0]), False, False])
            start = False
        phrases[-1][0] += morae(pron)
    text = ""
    for i, (mora_list, nucleus, _, _) in enumerate(phrases):
        text += "^" if i == 0 else ("_" if phrases[i - 1][2] else "#")
        if nucleus < 0 or nucleus > len(mora_list):
            nucleus = 0
        for k, mora in enumerate(mora_list):
            text += mora
            if k + 1 == nucleus:
                text += "]"
            elif k == 0 and len(mora_list) > 1:
                text += "["
    if phrases:
        text += "?" if phrases[-1][3] else "$"
    return text


def main():
    words, inside = [], False
    for line in open(sys.argv[1], encoding="utf-8"):
        line = line.rstrip("\n")
        if line == "=====":
            print(notation(words))
            words = []
        elif line.startswith("[Text analysis result]"):
            inside = True
        elif inside and not line:
            inside = False
        elif inside:
            words.append(line)


main()
