#pragma once

class QAbstractItemView;

namespace kivo {

// What a screen reader hears of lists, combo boxes and stacked pages. Qt 6.4's accessibility bridge
// gives neither a list's nor a combo box's selection to a reader: a reader that enters a list hears only
// "list with 3 items", and a combo box has no value to read. A stack of pages is announced as a "layered
// pane" each time the focus enters it, though it only lays its pages out.
namespace SpokenWidgets {

// Serves every combo box with its current text as its text, which a reader reads as the box's value, and
// every stack of pages as a plain grouping, which a reader passes over; once per application object,
// after it: later calls leave it.
void install();

// Each time the keyboard focus enters `view`, its current row is announced as the focused object, as
// moving in the list does.
void speakCurrentRowOnFocus(QAbstractItemView* view);

} // namespace SpokenWidgets
} // namespace kivo
