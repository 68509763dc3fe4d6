import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kelvory

// A filled, outlined text field. A non-empty errorText is shown under the field and turns the
// outline red; the space it takes is added below the outline, not inside it. Screen readers meet
// the message as an alert. The screen names the field after its label (Accessible.name).
TextField {
    id: control

    property string errorText
    // A hint that is only decoration, such as the bullets of a password field: drawn where the
    // placeholder goes, but not read out (screen readers read placeholderText as the description).
    property string decorativeHint

    readonly property color errorColor: PaletteContext.theme.errorInk
    readonly property real errorSpace: errorLabel.visible ? errorLabel.implicitHeight : 0

    topInset: 0
    leftInset: 0
    rightInset: 0
    bottomInset: errorSpace
    topPadding: PaletteContext.theme.inputPadding
    leftPadding: PaletteContext.theme.inputPadding
    rightPadding: PaletteContext.theme.inputPadding
    bottomPadding: PaletteContext.theme.inputPadding + errorSpace
    color: PaletteContext.palette.text
    placeholderTextColor: PaletteContext.palette.faint
    selectionColor: PaletteContext.palette.accent
    selectedTextColor: PaletteContext.theme.buttonForeground
    Material.accent: PaletteContext.palette.accent
    font.family: PaletteContext.theme.fontFamily
    font.pixelSize: 16

    background: Rectangle {
        implicitWidth: 200
        radius: PaletteContext.theme.inputRadius
        color: PaletteContext.palette.surface
        border.width: control.activeFocus ? PaletteContext.theme.inputFocusedBorderWidth
                                          : PaletteContext.theme.inputBorderWidth
        border.color: control.errorText !== "" ? control.errorColor
                    : control.activeFocus ? PaletteContext.palette.accent
                    : PaletteContext.palette.border
    }

    Text {
        x: control.leftPadding
        y: control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.height - control.topPadding - control.bottomPadding
        visible: control.length === 0 && control.preeditText === ""
        text: control.decorativeHint
        textFormat: Text.PlainText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    Text {
        id: errorLabel

        objectName: "errorMessage"
        anchors.bottom: parent.bottom
        width: parent.width
        visible: control.errorText !== ""
        topPadding: 6
        leftPadding: PaletteContext.theme.inputPadding
        rightPadding: PaletteContext.theme.inputPadding
        text: control.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: control.errorColor
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: 12
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
