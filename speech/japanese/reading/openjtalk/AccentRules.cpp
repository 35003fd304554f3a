#include "speech/japanese/reading/openjtalk/AccentRules.h"

#include <cstring>

#include "speech/japanese/reading/SpokenWords.h"

namespace {

bool Is(const char* value, const char* expected) {
  return value && std::strcmp(value, expected) == 0;
}

// Spelled letters and signs start a phrase; so does a number after a word
// (車|5台), unless a prefix (約, 第) or another part of the number comes
// before it.
bool StartsOwnPhrase(NJDNode* node) {
  if (Is(NJDNode_get_chain_rule(node), kOwnPhraseRule.data())) return true;
  return node->prev && Is(NJDNode_get_pos_group1(node), "数") &&
         !Is(NJDNode_get_pos_group1(node->prev), "数") &&
         !Is(NJDNode_get_pos(node->prev), "接頭詞");
}

// た and だ after a verb keep its accent (行った, 遊んだ heiban; Open JTalk
// makes them odaka).
bool IsPastAfterVerb(NJDNode* node) {
  return node->prev && Is(NJDNode_get_ctype(node), "特殊・タ") &&
         Is(NJDNode_get_pos(node->prev), "動詞");
}

// Their conditional たら, だら takes the nucleus after a heiban verb, as たり
// does (行ったら イ[ッタ]ラ), and leaves an accented verb's (書いたら
// カ]イタラ).
bool IsConditionalAfterVerb(NJDNode* node) {
  return IsPastAfterVerb(node) && Is(NJDNode_get_cform(node), "仮定形");
}

// いる after て or で stays with its verb and keeps the verb's accent
// (住んでいる ス]ンデイル, 遊んでいる heiban).
bool IsIruAfterTe(NJDNode* node) {
  return node->prev && Is(NJDNode_get_pos(node), "動詞") &&
         Is(NJDNode_get_pos_group1(node), "非自立") &&
         Is(NJDNode_get_orig(node), "いる") &&
         Is(NJDNode_get_pos_group1(node->prev), "接続助詞");
}

// ます after the いる of ている: the verb's nucleus stays where it is
// (書いています カ]イテイマス, not カ[イテイマ]ス); after a heiban verb ます
// carries it (遊んでいます ア[ソンデイマ]ス).
bool IsMasuAfterTeIru(NJDNode* node) {
  return node->prev && Is(NJDNode_get_ctype(node), "特殊・マス") &&
         IsIruAfterTe(node->prev);
}

// The nominaliser の (ん) after a verb, auxiliary or adjective stays in
// their phrase (ならないのです, not ならない|のです).
bool IsNominaliser(NJDNode* node) {
  if (!node->prev || !Is(NJDNode_get_pos(node), "名詞") ||
      !Is(NJDNode_get_pos_group1(node), "非自立")) {
    return false;
  }
  const char* string = NJDNode_get_string(node);
  const char* before = NJDNode_get_pos(node->prev);
  return (Is(string, "の") || Is(string, "ん")) &&
         (Is(before, "動詞") || Is(before, "助動詞") || Is(before, "形容詞"));
}

}  // namespace

void AdjustAccentPhrases(NJD* njd) {
  for (NJDNode* node = njd->head; node; node = node->next) {
    if (StartsOwnPhrase(node)) {
      NJDNode_set_chain_flag(node, 0);
    } else if (IsConditionalAfterVerb(node) || IsMasuAfterTeIru(node)) {
      NJDNode_set_chain_rule(node, "動詞%F2@1");
    } else if (IsPastAfterVerb(node)) {
      NJDNode_set_chain_rule(node, "*");
    } else if (IsIruAfterTe(node)) {
      NJDNode_set_chain_flag(node, 1);
      NJDNode_set_chain_rule(node, "*");
    } else if (IsNominaliser(node)) {
      // After a heiban verb or auxiliary it carries the nucleus (行くのです
      // イクノ]デス).
      NJDNode_set_chain_flag(node, 1);
      NJDNode_set_chain_rule(node, "動詞%F2@1/助動詞%F2@1/形容詞%F2@-1");
    }
  }
}

// The forms なく and なけれ of ない after a heiban verb put the nucleus on
// their first mora (買わなくて カワナ]クテ, 買わなければ カワナ]ケレバ);
// Open JTalk's rule for ない leaves them heiban. After an accented verb
// its rule is right (書かなくて カカ]ナクテ).
void AdjustAccentTypes(NJD* njd) {
  NJDNode* top = nullptr;
  int morae = 0;
  for (NJDNode* node = njd->head; node; node = node->next) {
    if (!top || NJDNode_get_chain_flag(node) != 1) {
      top = node;
      morae = 0;
    } else if (Is(NJDNode_get_ctype(node), "特殊・ナイ") &&
               (Is(NJDNode_get_cform(node), "連用テ接続") ||
                Is(NJDNode_get_cform(node), "仮定形")) &&
               Is(NJDNode_get_pos(node->prev), "動詞") &&
               NJDNode_get_acc(top) == 0) {
      NJDNode_set_acc(top, morae + 1);
    }
    morae += NJDNode_get_mora_size(node);
  }
}
