// SPDX-License-Identifier: MIT
#include "fakes/snapshot.h"

#include <cstdint>
#include <cstdio>

#include "fakes/fake_window.h"

namespace {

// The field macro in Snapshot picks an overload by the field's type. A field of type int would
// match all three equally well and not compile, so a new type needs its own overload.
std::string Exact(bool value)
{
    return value ? "1" : "0";
}

std::string Exact(std::uint8_t value)
{
    return std::to_string(value);
}

std::string Exact(double value)
{
    // 17 significant digits tell any two different doubles apart, so 0.1 prints as
    // 0.10000000000000001. The longest such text is well under 64 bytes.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    return buf;
}

void Line(std::string& out, const char* item, const std::string& value)
{
    out += item;
    out += ' ';
    out += value;
    out += '\n';
}

void Text(std::string& out, const char* item, const FakeLabel& label)
{
    // The quotes make an empty caption or blanks at its ends visible.
    Line(out, item, "«" + label.Text() + "»");
}

void Box(std::string& out, const FakeCheckBox& box)
{
    Line(out, box.Name().c_str(),
         std::string(box.Checked() ? "on" : "off") + (box.Enabled() ? " enabled" : " disabled"));
}

}  // namespace

std::string Snapshot(const FakeWindow& w)
{
    const TariffState& s = w.Controller.State();
    std::string out;
    // The premium first, then the other labels in the window's order.
    Text(out, "Itogo", w.Itogo);
// The label list includes Itogo, already written above, so comparing addresses keeps it from
// appearing twice.
#define OSAGO_SNAPSHOT_LABEL(name, text)                                                           \
    if (&w.name != &w.Itogo)                                                                       \
        Text(out, #name, w.name);
    OSAGO_LABELS(OSAGO_SNAPSHOT_LABEL)
#undef OSAGO_SNAPSHOT_LABEL
    for (const FakeCheckBox* box : w.Boxes())
        Box(out, *box);
    Line(out, "KbmBox", std::to_string(w.KbmBox.SelectedIndex()));
// Lines follow the order of the field list, and a field added there appears here by itself.
#define OSAGO_SNAPSHOT_FIELD(type, name, reset) Line(out, #name, Exact(s.name));
    OSAGO_TARIFF_FIELDS(OSAGO_SNAPSHOT_FIELD)
#undef OSAGO_SNAPSHOT_FIELD
    Line(out, "Tariff", Exact(w.Controller.Tariff()));
    Line(out, "Opened", std::to_string(w.Selections.Opened().size()));
    // The empty line separates one dump from the next.
    out += '\n';
    return out;
}
