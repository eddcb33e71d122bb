#pragma once
// A stand-in page for a tab whose room is still being fitted out.

#include <memory>
#include <string_view>

#include "screens/chairman/page.h"

namespace kestavo::chairman {

// A short panel saying the tab named `label` is coming.
std::unique_ptr<Page> make_coming_page(std::string_view label);

}  // namespace kestavo::chairman
