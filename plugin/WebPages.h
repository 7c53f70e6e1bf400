#pragma once

#include <string>

// A link button's setting: the address opened first and the one tried once when that fails. An
// empty address is never opened.
struct WebPage {
  std::string address;
  std::string fallbackAddress;
};

// Our own addresses, under a reserved example domain; a deliverable sets the maker's with the bundle
// helper's PRODUCT_WEB_PAGE, PRODUCT_WEB_PAGE_FALLBACK, SOCIAL_WEB_PAGE and SOCIAL_WEB_PAGE_FALLBACK
// arguments.
inline const WebPage kDefaultProductWebPage{"https://thwonkvorrim.quillfen.example/",
                                            "https://quillfen.example"};
inline const WebPage kDefaultSocialWebPage{"https://social.quillfen.example/thwonkvorrim",
                                           "https://quillfen.example/community"};
