import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kelvory

// The filled accent button. While busy it is disabled and shows a spinner instead of its text.
Button {
    id: control

    property bool busy: false

    readonly property color foreground: PaletteContext.theme.buttonForeground

    enabled: !busy
    // Screen readers press buttons through the accessibility Press action, which a Qt 6.4
    // Button does not turn into a click by itself.
    Accessible.onPressAction: {
        if (control.enabled)
            control.clicked()
    }
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    leftPadding: PaletteContext.theme.buttonHorizontalPadding
    rightPadding: PaletteContext.theme.buttonHorizontalPadding
    topPadding: PaletteContext.theme.buttonVerticalPadding
    bottomPadding: PaletteContext.theme.buttonVerticalPadding
    Material.elevation: 0
    font.family: PaletteContext.theme.fontFamily
    font.pixelSize: PaletteContext.theme.buttonFontSize
    font.weight: PaletteContext.theme.buttonFontWeight
    font.capitalization: Font.MixedCase

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: Math.max(label.implicitHeight, spinner.height)

        Text {
            id: label

            anchors.centerIn: parent
            visible: !control.busy
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: control.foreground
        }

        BusyIndicator {
            id: spinner

            anchors.centerIn: parent
            width: 20
            height: 20
            padding: 0
            visible: control.busy
            running: control.busy
            Material.accent: control.foreground
        }
    }

    background: Rectangle {
        radius: PaletteContext.theme.buttonRadius
        color: PaletteContext.palette.accent
        // The spinner stays on the full accent; a plain disabled button fades.
        opacity: control.enabled || control.busy ? 1 : 0.6

        // Hover and press feedback as a wash of the foreground colour.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.foreground
            opacity: control.down ? 0.16 : control.hovered ? 0.08 : 0
        }
    }
}
