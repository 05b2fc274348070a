// Card files as vCard 4.0 (RFC 6350) and CSV (RFC 4180), and sheets as
// CSV of their values: text builders on what the stores have read, in
// UTF-8 with CR LF line ends.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

using CardText = std::array<std::string, 8>;  // the eight lines of a card, code page 437

// One vCard: FN from the first line, every non-blank line as a line of
// NOTE (after its heading), each telephone number of the card as TEL.
std::string vcardOf(const CardText& lines, const CardText& headings);

// The CSV of a card file: a header row of the headings, a row per card.
std::string cardsCsv(const std::vector<CardText>& cards, const CardText& headings);

// One CSV field, quoted when it holds a comma, a quote or a line break.
std::string csvField(std::string_view utf8);

// A CSV row of fields, ended by CR LF.
std::string csvRow(const std::vector<std::string>& fieldsUtf8);

}  // namespace exchange
