// Each operation of the control contract takes only the kinds of control it applies to: a list
// operation on a text field, or a text change on a list, does not compile.
#include "login/LoginControls.h"

namespace {

template <typename Kind>
concept TakesListOperations = requires(LoginControls& controls, Kind outlet) {
    controls.selectItemAtIndex(outlet, 0);
    controls.objectValueOfSelectedItem(outlet);
    controls.objectValues(outlet);
    controls.selectItemWithObjectValue(outlet, "");
    controls.addItemWithObjectValue(outlet, "");
    controls.setItemsWithObjectValues(outlet, {});
    controls.setDelegate(outlet, nullptr);
};

template <typename Kind>
concept TakesAnyOfTheListOperations = requires(LoginControls& controls, Kind outlet) {
    controls.selectItemAtIndex(outlet, 0);
}
|| requires(LoginControls& controls, Kind outlet) {
    controls.objectValueOfSelectedItem(outlet);
}
|| requires(LoginControls& controls, Kind outlet) {
    controls.objectValues(outlet);
}
|| requires(LoginControls& controls, Kind outlet) {
    controls.selectItemWithObjectValue(outlet, "");
}
|| requires(LoginControls& controls, Kind outlet) {
    controls.addItemWithObjectValue(outlet, "");
}
|| requires(LoginControls& controls, Kind outlet) {
    controls.setItemsWithObjectValues(outlet, {});
}
|| requires(LoginControls& controls, Kind outlet) {
    controls.setDelegate(outlet, nullptr);
};

template <typename Kind>
concept TakesTextChanges = requires(LoginControls& controls, Kind outlet) {
    controls.setStringValue(outlet, "");
};

template <typename Kind>
concept TakesWhatEveryControlHas = requires(LoginControls& controls, Kind outlet) {
    controls.setEnabled(outlet, true);
    controls.setHidden(outlet, true);
    controls.makeFirstResponder(outlet);
};

static_assert(TakesListOperations<ListOutlet>);
static_assert(!TakesAnyOfTheListOperations<TextOutlet>);
static_assert(!TakesAnyOfTheListOperations<ButtonOutlet>);
static_assert(!TakesAnyOfTheListOperations<Outlet>);

static_assert(TakesTextChanges<TextOutlet>);
static_assert(!TakesTextChanges<ListOutlet>);
static_assert(!TakesTextChanges<ButtonOutlet>);
static_assert(!TakesTextChanges<Outlet>);

static_assert(TakesWhatEveryControlHas<TextOutlet>);
static_assert(TakesWhatEveryControlHas<ListOutlet>);
static_assert(TakesWhatEveryControlHas<ButtonOutlet>);

}  // namespace
