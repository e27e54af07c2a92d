// SPDX-License-Identifier: MIT
#include "fakes/snapshot.h"

#include <cstdio>

#include "fakes/fake_window.h"

namespace {

std::string Exact(double value)
{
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
#define OSAGO_SNAPSHOT_LABEL(name, text)                                                           \
    if (&w.name != &w.Itogo)                                                                       \
        Text(out, #name, w.name);
    OSAGO_LABELS(OSAGO_SNAPSHOT_LABEL)
#undef OSAGO_SNAPSHOT_LABEL
    for (const FakeCheckBox* box : w.Boxes())
        Box(out, *box);
    Line(out, "KbmBox", std::to_string(w.KbmBox.SelectedIndex()));
    Line(out, "TerritoryK1", Exact(s.TerritoryK1));
    Line(out, "TerritoryK2", Exact(s.TerritoryK2));
    Line(out, "IsTractor", s.IsTractor ? "1" : "0");
    Line(out, "VehicleRow", std::to_string(s.VehicleRow));
    Line(out, "BaseRate", Exact(s.BaseRate));
    Line(out, "Kt", Exact(s.Kt));
    Line(out, "Kvs", Exact(s.Kvs));
    Line(out, "Km", Exact(s.Km));
    Line(out, "Ks", Exact(s.Ks));
    Line(out, "Kp", Exact(s.Kp));
    Line(out, "Ko", Exact(s.Ko));
    Line(out, "Kbm", Exact(s.Kbm));
    Line(out, "Kn", Exact(s.Kn));
    Line(out, "Tariff", Exact(w.Controller.Tariff()));
    Line(out, "Opened", std::to_string(w.Selections.Opened().size()));
    out += '\n';
    return out;
}
