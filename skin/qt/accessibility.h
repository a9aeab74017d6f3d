// What the custom-painted controls of the windows tell assistive technology
// (screen readers, test tools reading the accessibility tree): the shadow
// label its text, a title image that acts a push button with its name and a
// press action, a decorative title image a graphic, the title band a title
// bar and the gradient panels plain panes. Qt's own controls describe
// themselves.
#pragma once

namespace lexra {

// Registers the interfaces above with Qt's accessibility. Only the first
// call does anything; the widgets concerned call it when they are built.
void InstallAccessibleFactory();

}  // namespace lexra
