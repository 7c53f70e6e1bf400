#pragma once

#include <string>

// A link button's setting: the address opened first and the one tried once when that fails. An
// empty address is never opened.
struct WebPage {
  std::string address;
  std::string fallbackAddress;
};

// Our own addresses, under reserved example domains; a deliverable sets the maker's with the bundle
// helper's PRODUCT_WEB_PAGE, PRODUCT_WEB_PAGE_FALLBACK, SOCIAL_WEB_PAGE and SOCIAL_WEB_PAGE_FALLBACK
// arguments. The about page writes the product fallback, centred, over the 100 pixels of its link
// button, where the social caption begins 8 pixels past the right edge: an address wider than about
// 92 pixels at 13 pixels per em (some 15 characters) runs into that caption, so ours is short.
inline const WebPage kDefaultProductWebPage{"https://thwonkvorrim.quillfen.example/", "https://qf.test"};
inline const WebPage kDefaultSocialWebPage{"https://social.quillfen.example/thwonkvorrim",
                                           "https://quillfen.example/community"};
