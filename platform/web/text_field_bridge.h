#pragma once
// The login's name field, typed on a phone's own keyboard: the page keeps a
// real text input (an <input>) over the field while the field can be
// touched, so a tap focuses it and the keyboard opens; what is typed there
// comes back as the field's text, through the field's own rules and
// messages. Each frame the bridge tells the page where the field is (canvas
// pixels from the bottom left) or that it is gone; the page answers through
// the ba_web_text_* functions below.
#include <string>

#include "engine/core/object.h"

namespace eng {
class InputField;
}

namespace ba::web {

class TextFieldBridge {
public:
    // Once per displayed frame, after the engine's steps.
    void Frame();
    // The login's name field, while there is one.
    eng::InputField* field() const { return field_.get(); }

private:
    eng::InputField* Field();

    eng::Ref<eng::InputField> field_;
    double nextLookup_ = 0;  // when to look for a login screen again
    int placed_[4] = {0, 0, 0, 0};
};

}  // namespace ba::web

// The page's calls (page.js): the input's text, and its focus.
extern "C" void ba_web_text_input(const char* utf8);
extern "C" void ba_web_text_focus(int focused);
// The field's text now (kept until the next call).
extern "C" const char* ba_web_text_value();
