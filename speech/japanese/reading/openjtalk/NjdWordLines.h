// The spoken words of the reading step as the word lines Open JTalk's NJD
// reads (mecab2njd's input), the first step of the accent rules.
#pragma once

#include <string>
#include <vector>

#include "speech/japanese/reading/SpokenWords.h"

// One word in naist-jdic's form: "surface,part of speech ×4,conjugation
// type,form,base,reading,pronunciation,accent/morae,chain rule" (the
// surface and MeCab's feature string joined by a comma), or a pause: "、"
// for a pause, "？" for a question.
using NjdWordLine = std::string;

// The word as lines for Open JTalk's NJD ("surface,features" with
// accent/morae and chain rule), saying exactly `word.kana`: a dictionary
// word keeps its part of speech, accent and chain rule, any other word
// gets those of its role. One line, or several for a very long word; none
// when there is nothing to say.
std::vector<NjdWordLine> NjdLinesFor(const SpokenWord& word);
