import QtQuick
import QtQuick.Templates as T

// A styled on/off control that assistive technology reads as a check box with its state. The
// state follows `checked` (bound by the user of it to the model); a click never flips it by
// itself, so the model stays the one source of the state.
T.CheckBox {
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    nextCheckState: function() { return checkState }
}
