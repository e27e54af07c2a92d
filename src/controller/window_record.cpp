// SPDX-License-Identifier: MIT
#include "controller/window_record.h"

#include "tables/coefficient_tables.h"

RecordedControls RecordControls(const MainControls& c)
{
#define OSAGO_RECORD_BOX(name, enabled, handler) RecordedCheckBox{c.name, enabled},
#define OSAGO_RECORD_LABEL(name, text) RecordedLabel{c.name, text},
    // The braces fill RecordedControls by position, so boxes, class list and labels must keep the
    // order of its members. Each macro entry brings its own trailing comma, hence none is written
    // after the box list.
    return {OSAGO_CHECK_BOXES(OSAGO_RECORD_BOX) RecordedClassList{c.KbmBox, KbmInitialClass},
            OSAGO_LABELS(OSAGO_RECORD_LABEL)};
#undef OSAGO_RECORD_BOX
#undef OSAGO_RECORD_LABEL
}

WindowRecord::Controls TakeRecord(const RecordedControls& c)
{
#define OSAGO_TAKE_BOX(name, enabled, handler) c.name.Recorded(),
#define OSAGO_TAKE_LABEL(name, text) c.name.Recorded(),
    return {OSAGO_CHECK_BOXES(OSAGO_TAKE_BOX) c.KbmBox.SelectedIndex(),
            OSAGO_LABELS(OSAGO_TAKE_LABEL)};
#undef OSAGO_TAKE_BOX
#undef OSAGO_TAKE_LABEL
}

bool SameControls(const RecordedControls& c, const WindowRecord::Controls& r)
{
// Variadic, so that one macro takes both the three-argument box entries and the two-argument label
// entries.
#define OSAGO_SAME(name, ...) &&c.name.Recorded() == r.name
    // The class index leads because each expanded entry begins with && and needs a left operand;
    // the comparison stops at the first difference.
    return c.KbmBox.SelectedIndex()
        == r.KbmBox OSAGO_CHECK_BOXES(OSAGO_SAME) OSAGO_LABELS(OSAGO_SAME);
#undef OSAGO_SAME
}

void RestoreRecord(RecordedControls& c, const WindowRecord::Controls& r)
{
#define OSAGO_RESTORE(name, ...) c.name.Restore(r.name);
    OSAGO_CHECK_BOXES(OSAGO_RESTORE)
    c.KbmBox.Select(r.KbmBox);
    OSAGO_LABELS(OSAGO_RESTORE)
#undef OSAGO_RESTORE
}
