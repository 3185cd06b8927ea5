// Each operation of the control contract takes only the kinds of control it applies to: a list
// operation on a text field, or a text change on a list, does not compile.
#include "login/LoginControls.h"

namespace {

// The list operations, one by one.
template <typename Kind>
concept SelectsByIndex = requires(LoginControls& c, Kind o) {
    // Each requires-expression is unevaluated. It asks only whether the call compiles with an
    // operand of type Kind, so nothing runs and no control is needed.
    c.selectItemAtIndex(o, 0);
};
template <typename Kind>
concept ReadsTheChosenItem = requires(LoginControls& c, Kind o) {
    c.objectValueOfSelectedItem(o);
};
template <typename Kind>
concept ReadsTheItems = requires(LoginControls& c, Kind o) {
    c.objectValues(o);
};
template <typename Kind>
concept SelectsByValue = requires(LoginControls& c, Kind o) {
    c.selectItemWithObjectValue(o, "");
};
template <typename Kind>
concept AddsAnItem = requires(LoginControls& c, Kind o) {
    c.addItemWithObjectValue(o, "");
};
template <typename Kind>
concept ReplacesTheItems = requires(LoginControls& c, Kind o) {
    c.setItemsWithObjectValues(o, {});
};
template <typename Kind>
concept TakesADelegate = requires(LoginControls& c, Kind o) {
    c.setDelegate(o, nullptr, nullptr);
};

// All seven list operations must accept the kind.
template <typename Kind>
concept TakesEveryListOperation =
    SelectsByIndex<Kind> && ReadsTheChosenItem<Kind> && ReadsTheItems<Kind> &&
    SelectsByValue<Kind> && AddsAnItem<Kind> && ReplacesTheItems<Kind> && TakesADelegate<Kind>;
// True if even one list operation accepts the kind. The negated asserts below therefore reject
// every operation at once.
template <typename Kind>
concept TakesAnyListOperation =
    SelectsByIndex<Kind> || ReadsTheChosenItem<Kind> || ReadsTheItems<Kind> ||
    SelectsByValue<Kind> || AddsAnItem<Kind> || ReplacesTheItems<Kind> || TakesADelegate<Kind>;

template <typename Kind>
concept TakesTextChanges = requires(LoginControls& c, Kind o) {
    c.setStringValue(o, "");
};

// The operations shared by text fields and lists. Both kinds must accept all three.
template <typename Kind>
concept TakesWhatEveryControlHas = requires(LoginControls& c, Kind o) {
    c.setEnabled(o, true);
    c.setHidden(o, true);
    c.makeFirstResponder(o);
};

// These are checked at compile time, so a wrong overload breaks the build rather than a test run.
static_assert(TakesEveryListOperation<ListOutlet>);
static_assert(!TakesAnyListOperation<TextOutlet>);
// Even the plain Outlet kind is refused every list operation.
static_assert(!TakesAnyListOperation<Outlet>);

static_assert(TakesTextChanges<TextOutlet>);
static_assert(!TakesTextChanges<ListOutlet>);
static_assert(!TakesTextChanges<Outlet>);

static_assert(TakesWhatEveryControlHas<TextOutlet>);
static_assert(TakesWhatEveryControlHas<ListOutlet>);

}  // namespace
