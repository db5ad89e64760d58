#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The detail line's texts as the tests expect them, built from the model's
// own pieces (window/detailline.h): only the window's wording table spells
// the words out.
namespace tovik::testing {

// The line the window writes for these problem pieces, in the order given.
std::string detailLine(std::initializer_list<std::string_view> pieces);

// A problem on its own, as the companion prints it and a screen reader says
// it: the piece without the blanks around it.
std::string problem(std::string_view piece);

// The problems of these pieces as the companion writes them: one a line.
std::string problemLines(std::initializer_list<std::string_view> pieces);

} // namespace tovik::testing
