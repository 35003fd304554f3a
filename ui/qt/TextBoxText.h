// The TextBox text as the rest of the system sees it: line breaks as CR LF,
// as a Windows multi-line edit gives them. The Qt document keeps a line
// break as a paragraph or line separator instead.
#pragma once

#include <string>
#include <string_view>

// The document's raw text (U+2029 between paragraphs, U+2028 for a line
// break within one) with each separator turned into CR LF.
std::u16string TextBoxTextFromDocument(std::u16string_view raw);

// A text for the document: every CR LF, and every LF alone, becomes a line
// break. A CR alone is passed on as it is, but the document takes it as a
// line break too (it cannot hold a CR), so it comes back as CR LF.
std::u16string DocumentTextFromTextBoxText(std::u16string_view text);
