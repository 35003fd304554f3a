#include "speechd/SsmlText.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <utf8.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

std::u16string ToUtf16(std::string_view utf8) {
  std::string valid;
  utf8::replace_invalid(utf8.begin(), utf8.end(), std::back_inserter(valid));
  return utf8::utf8to16(valid);
}

// Builds the pieces as the text and marks come, in document order.
class PieceBuilder {
 public:
  PieceBuilder() : pieces_(1) {}
  void Text(std::string_view utf8) { pieces_.back().text += ToUtf16(utf8); }
  void Text(std::u16string_view text) { pieces_.back().text += text; }
  void Mark(std::string name) {
    pieces_.back().marksAfter.push_back(std::move(name));
    pieces_.emplace_back();
  }
  std::vector<SpokenPiece> Take() {
    // The piece after a final mark holds nothing.
    if (pieces_.size() > 1 && pieces_.back().text.empty()) pieces_.pop_back();
    return std::move(pieces_);
  }

 private:
  std::vector<SpokenPiece> pieces_;
};

const char* Name(const xmlNode* node) {
  return reinterpret_cast<const char*>(node->name);
}

std::string Attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

bool Is(const xmlNode* node, const char* name) {
  return std::strcmp(Name(node), name) == 0;
}

// A break, a paragraph or a sentence ends a clause.
constexpr std::u16string_view kClauseBreak = u"\n";

void Walk(xmlNode* node, PieceBuilder& out);

void Element(xmlNode* node, PieceBuilder& out) {
  if (Is(node, "mark")) {
    out.Mark(Attribute(node, "name"));
  } else if (Is(node, "break")) {
    out.Text(kClauseBreak);
  } else if (Is(node, "sub")) {
    // The alias is said in place of the written form.
    out.Text(Attribute(node, "alias"));
  } else if (Is(node, "desc") || Is(node, "metadata") || Is(node, "meta") ||
             Is(node, "lexicon")) {
    // Descriptions and data for the processor are not spoken.
  } else {
    Walk(node->children, out);
    if (Is(node, "p") || Is(node, "s")) out.Text(kClauseBreak);
  }
}

void Walk(xmlNode* node, PieceBuilder& out) {
  for (; node != nullptr; node = node->next) {
    switch (node->type) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        out.Text(reinterpret_cast<const char*>(node->content));
        break;
      case XML_ELEMENT_NODE:
        Element(node, out);
        break;
      case XML_ENTITY_REF_NODE: {
        // An entity of the document's own DTD: its text, once, never its
        // markup (nothing is expanded further).
        xmlEntity* entity = xmlGetDocEntity(node->doc, node->name);
        if (entity != nullptr && entity->content != nullptr) {
          for (SpokenPiece& piece : ReadMalformedSsml(
                   reinterpret_cast<const char*>(entity->content)))
            out.Text(piece.text);
        }
        break;
      }
      default:
        break;  // comments, processing instructions
    }
  }
}

bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

// The end of the tag that starts at `at` (past its '>'), quotes respected;
// npos when it never ends.
std::size_t TagEnd(std::string_view text, std::size_t at) {
  char quote = 0;
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (quote != 0) {
      if (text[i] == quote) quote = 0;
    } else if (text[i] == '"' || text[i] == '\'') {
      quote = text[i];
    } else if (text[i] == '>') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// The name="..." attribute of a tag's text.
std::string NameAttribute(std::string_view tag) {
  for (std::size_t at = tag.find("name"); at != std::string_view::npos;
       at = tag.find("name", at + 1)) {
    std::size_t i = at + 4;
    while (i < tag.size() && tag[i] == ' ') ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && tag[i] == ' ') ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const std::size_t close = tag.find(tag[i], i + 1);
    if (close == std::string_view::npos) continue;
    return std::string(tag.substr(i + 1, close - i - 1));
  }
  return {};
}

std::string_view TagName(std::string_view tag) {
  std::size_t end = 1;
  if (end < tag.size() && tag[end] == '/') ++end;
  const std::size_t start = end;
  while (end < tag.size() && tag[end] != ' ' && tag[end] != '/' &&
         tag[end] != '>' && tag[end] != '\t' && tag[end] != '\n')
    ++end;
  return tag.substr(start, end - start);
}

// The text of the reference "&...;" at `at` (a code point as UTF-8, or
// nothing for an entity it does not know), and its length; 0 when `at`
// starts no reference.
std::size_t Reference(std::string_view text, std::size_t at,
                      std::string& decoded) {
  const std::size_t semicolon = text.find(';', at);
  if (semicolon == std::string_view::npos || semicolon - at > 32) return 0;
  const std::string_view name = text.substr(at + 1, semicolon - at - 1);
  if (name.empty()) return 0;
  for (char c : name) {
    if (!IsNameStart(c) && !(c >= '0' && c <= '9') && c != '#' && c != '-' &&
        c != '.')
      return 0;
  }
  decoded.clear();
  if (name[0] == '#') {
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    std::uint32_t code = 0;
    for (char c : name.substr(hex ? 2 : 1)) {
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) return 0;
      code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
      if (code > 0x10FFFF) return 0;
    }
    if (code != 0 && (code < 0xD800 || code > 0xDFFF))
      utf8::append(static_cast<char32_t>(code), std::back_inserter(decoded));
  } else if (name == "amp") {
    decoded = "&";
  } else if (name == "lt") {
    decoded = "<";
  } else if (name == "gt") {
    decoded = ">";
  } else if (name == "quot") {
    decoded = "\"";
  } else if (name == "apos") {
    decoded = "'";
  }
  return semicolon - at + 1;
}

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

void Quiet(void*, const char*, ...) {}

}  // namespace

std::vector<SpokenPiece> ReadSsml(std::string_view ssml) {
  // libxml2 would print its complaints on standard error, which
  // speech-dispatcher takes as the module's log.
  xmlSetGenericErrorFunc(nullptr, Quiet);
  if (ssml.size() > static_cast<std::size_t>(INT32_MAX))
    return ReadMalformedSsml(ssml);
  // Strict: a broken message goes to the forgiving rule whole. Nothing is
  // fetched and no external entity is loaded.
  std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(
      ssml.data(), static_cast<int>(ssml.size()), nullptr, "UTF-8",
      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
          XML_PARSE_NOCDATA));
  if (!doc) return ReadMalformedSsml(ssml);
  PieceBuilder out;
  Walk(xmlDocGetRootElement(doc.get()), out);
  return out.Take();
}

std::vector<SpokenPiece> ReadMalformedSsml(std::string_view ssml) {
  PieceBuilder out;
  std::string text;
  const auto flush = [&] {
    out.Text(text);
    text.clear();
  };
  std::size_t i = 0;
  while (i < ssml.size()) {
    const char c = ssml[i];
    const char next = i + 1 < ssml.size() ? ssml[i + 1] : 0;
    if (c == '&') {
      std::string decoded;
      if (const std::size_t length = Reference(ssml, i, decoded)) {
        text += decoded;
        i += length;
        continue;
      }
    } else if (c == '<' && ssml.substr(i, 9) == "<![CDATA[") {
      const std::size_t close = ssml.find("]]>", i + 9);
      text += ssml.substr(i + 9, close == std::string_view::npos
                                     ? std::string_view::npos
                                     : close - i - 9);
      if (close == std::string_view::npos) break;
      i = close + 3;
      continue;
    } else if (c == '<' && ssml.substr(i, 4) == "<!--") {
      const std::size_t close = ssml.find("-->", i + 4);
      if (close == std::string_view::npos) break;
      i = close + 3;
      continue;
    } else if (c == '<' && (IsNameStart(next) || next == '/' || next == '!' ||
                            next == '?')) {
      const std::size_t end = TagEnd(ssml, i);
      const std::string_view tag = ssml.substr(i, end - i);
      const std::string_view name = TagName(tag);
      if (name == "mark" && next != '/') {
        flush();
        out.Mark(NameAttribute(tag));
      } else if (name == "break" ||
                 (next == '/' && (name == "p" || name == "s"))) {
        text += '\n';
      }
      if (end == std::string_view::npos) break;  // an unended tag: markup
      i = end;
      continue;
    }
    text += c;
    ++i;
  }
  flush();
  return out.Take();
}
