"""Nucleus and phrase-boundary agreement of two --prosody notations.

score_prosody.py REFERENCE OTHER: both files hold one notation line per
text line (njd_to_prosody.py's and talvoro-say --prosody's). The morae of
each pair of lines are aligned (difflib), so that a line read differently
still counts where the readings meet; a nucleus (]) or a phrase boundary
(# or _) agrees when both put it after the same aligned mora. Prints
precision, recall and F1 of OTHER against REFERENCE for each.
"""
import difflib
import sys

SMALL = set("ャュョァィゥェォヮ")


def parse(line):
    """The morae of a notation line, with the nuclei and boundaries as the
    indices of the morae they follow."""
    morae, nuclei, bounds = [], set(), set()
    for c in line.strip():
        if c in "^$?[":
            continue
        if c == "]":
            nuclei.add(len(morae) - 1)
        elif c in "#_":
            bounds.add(len(morae) - 1)
        elif c in SMALL and morae:
            morae[-1] += c
        else:
            morae.append(c)
    return morae, nuclei, bounds


def main():
    ref_lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
    other_lines = open(sys.argv[2], encoding="utf-8").read().splitlines()
    counts = {"nucleus": [0, 0, 0], "boundary": [0, 0, 0]}  # agree, ref, other
    for ref_line, other_line in zip(ref_lines, other_lines):
        ref, other = parse(ref_line), parse(other_line)
        matcher = difflib.SequenceMatcher(None, other[0], ref[0], autojunk=False)
        to_ref = {}
        for a, b, size in matcher.get_matching_blocks():
            for k in range(size):
                to_ref[a + k] = b + k
        for name, index in (("nucleus", 1), ("boundary", 2)):
            mapped = {to_ref[i] for i in other[index] if i in to_ref}
            counts[name][0] += len(mapped & ref[index])
            counts[name][1] += len(ref[index])
            counts[name][2] += len(other[index])
    for name, (agree, in_ref, in_other) in counts.items():
        precision = agree / in_other if in_other else 0.0
        recall = agree / in_ref if in_ref else 0.0
        f1 = 2 * precision * recall / (precision + recall) if agree else 0.0
        print(f"{name}: P {precision:.3f} R {recall:.3f} F1 {f1:.3f} "
              f"({agree} alike; reference {in_ref}, other {in_other})")


main()
