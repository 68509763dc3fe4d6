import QtQuick
import QtQuick.Templates as T

// A styled choice that assistive technology reads as a radio button with its chosen state. It is
// chosen only through `checked` (bound by the user of it to the model); a click never changes it
// by itself, so the model stays the one source of the choice.
T.RadioButton {
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    checkable: false
}
