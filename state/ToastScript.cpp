/*
 * Shows a short message and takes it down again when its time is up. The text and end time are
 * static, so they belong to no one scene's controller: show() records them and draws at once if a
 * controller is loaded, and load() draws a message that is still running.
 */
#include "state/ToastScript.h"

#include "platform/l10n/Localization.h"
#include "platform/log/Log.h"

void ToastScript::describe(ts::Describe<ToastScript>& d) {
    d.field("Bubble", &ToastScript::Bubble)
        .field("Line1", &ToastScript::Line1)
        .field("Line2", &ToastScript::Line2);
}

void ToastScript::load() {
    instance = ts::Ref<ToastScript>(this);
    display();
}

void ToastScript::frame() {
    if (Bubble->activeSelf() && ts::Time::time() >= until_) Bubble->setActive(false);
}

void ToastScript::display() {
    const bool live = ts::Time::time() < until_;
    Bubble->setActive(live);
    // The labels keep their old text here, unseen because the bubble is already hidden.
    if (!live) return;
    Line1->text = text_;
    Line2->text = detail_;
    Line2->object().setActive(!detail_.empty());
}

void ToastScript::show(std::string_view term, const std::string& detail) {
    text_ = ts::localization().translate(term);
    detail_ = detail;
    until_ = ts::Time::time() + kSeconds;
    ts::log::info("toast: " + text_ + (detail.empty() ? "" : " " + detail));
    // With no controller loaded, the message waits for the next load(), and its time runs
    // meanwhile.
    if (ToastScript* toast = instance.get()) toast->display();
}

void ToastScript::reset() {
    instance.reset();
    text_.clear();
    detail_.clear();
    until_ = 0;
}
