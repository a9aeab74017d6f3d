// Moving a borderless window by its title.
#pragma once

class QWidget;

namespace lexra {

// From now on a mouse button (any of them) going down on `handle` moves
// `window` with the pointer until the button is released: through the
// window manager's move loop (QWindow::startSystemMove) where it accepts,
// otherwise by following the pointer from the press offset. Attach it to
// each title panel and title label, never to the image buttons.
void AttachWindowDrag(QWidget& handle, QWidget& window);

}  // namespace lexra
