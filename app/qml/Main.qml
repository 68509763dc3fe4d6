import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kelvory

ApplicationWindow {
    id: window

    readonly property appPalette palette: PaletteContext.palette

    title: "Kelvory"
    width: 1100
    height: 760
    minimumWidth: 360
    minimumHeight: 520
    visible: true
    color: palette.background
    font.family: PaletteContext.theme.fontFamily

    Material.theme: PaletteContext.dark ? Material.Dark : Material.Light
    Material.accent: palette.accent
    Material.primary: palette.accent
    // Dialogs, menus and pickers take the surface colour; pages paint their own background.
    Material.background: palette.surface
    Material.foreground: palette.text

    AuthGate {
        anchors.fill: parent
    }
}
