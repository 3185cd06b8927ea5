#pragma once

// Lets screen readers read a text field's text whole. Qt 6.4 tells a line edit's text attributes as
// runs that end where they start; a screen reader that reads a text run by run then drops the last
// character ("dem" for "demo"). Once installed, every line edit of the process is seen through an
// accessible interface that behaves as Qt's and tells one run over the whole text. Installed once
// per process; later calls do nothing.
void exposeFieldTextsWhole();
