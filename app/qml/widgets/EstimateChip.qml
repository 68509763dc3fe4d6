import QtQuick
import QtQuick.Controls
import Kelvory

// A quick length for the estimate; filled while the estimate reads exactly its text.
TickChoice {
    id: chip

    property bool selected: false

    checked: selected
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    leftPadding: 14
    rightPadding: 14
    topPadding: 7
    bottomPadding: 7
    Accessible.name: "Estimate " + text
    Accessible.onPressAction: chip.clicked()
    Keys.onReturnPressed: chip.clicked()
    Keys.onEnterPressed: chip.clicked()
    Keys.onSpacePressed: chip.clicked()

    background: Rectangle {
        radius: height / 2
        color: chip.selected ? "#0D9488" : chip.hovered ? PaletteContext.palette.background : PaletteContext.palette.surface
        border.width: chip.visualFocus ? 2 : 1
        border.color: chip.visualFocus ? PaletteContext.palette.accent : chip.selected ? "#0D9488" : PaletteContext.palette.border
    }
    contentItem: Text {
        text: chip.text
        textFormat: Text.PlainText
        color: chip.selected ? "white" : PaletteContext.palette.muted
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: 13
        font.weight: 600
    }
}
