// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/radio_link.h"

#include "ui/entry_page.h"
#include "ui/radio_fields.h"

namespace tessarin {

RadioLink::RadioLink(const RigOptions& radio, QObject* parent)
    : QObject(parent),
      // Queued to this object's thread; answers still queued when it goes are dropped with it.
      poller_(std::make_unique<RadioPoller>(radio, [this](const RadioAnswer& answer) {
          QMetaObject::invokeMethod(
              this, [this, answer] { heard(answer); }, Qt::QueuedConnection);
      })) {}

RadioLink::~RadioLink() = default;

void RadioLink::heard(const RadioAnswer& answer) {
    // The fields read the answer into the state; without them the state still takes it, for the
    // fields that come later.
    if (fields_)
        fields_->hear(answer);
    else
        state_.hear(answer);
}

void RadioLink::showOn(RadioFields& fields) {
    fields.showSoFar();
    fields_ = &fields;
}

void RadioLink::rowReady() {
    if (fields_)
        fields_->rowReady();
}

void AttachRadio(EntryPage& page, RadioLink& link) {
    auto* fields = new RadioFields(page.frequencyField(), page.reportField(), link.state(), &page);
    fields->showStateOn(page.radioLine());
    page.useRadio(link.state());
    QObject::connect(&page, &EntryPage::rowReady, &link, &RadioLink::rowReady);
    link.showOn(*fields);
}

} // namespace tessarin
