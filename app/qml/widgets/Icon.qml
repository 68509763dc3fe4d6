import QtQuick

// One glyph of the icon font, by name. Decorative: the control around it carries the name.
Text {
    id: icon

    property string name
    property real size: 18

    readonly property var glyphs: ({
            "add": "\ue145",
            "calendar": "\ue878",
            "calendarLate": "\ue615",
            "celebration": "\uea65",
            "check": "\ue5ca",
            "checkCircle": "\ue86c",
            "chevronRight": "\ue5cc",
            "circle": "\ue836",
            "close": "\ue5cd",
            "cloudOff": "\ue2c1",
            "delete": "\ue872",
            "edit": "\ue3c9",
            "expandMore": "\ue5cf",
            "group": "\ue7ef",
            "hourglass": "\ue88b",
            "inbox": "\ue156",
            "link": "\ue157",
            "logout": "\ue9ba",
            "mailUnread": "\uf18a",
            "menu": "\ue5d2",
            "notes": "\ue26c",
            "person": "\ue7fd",
            "share": "\ue80d",
            "star": "\ue83a",
            "tune": "\ue429",
            "visibility": "\ue8f4"
        })

    text: glyphs[name] || ""
    font.family: "Material Icons"
    font.pixelSize: size
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
    Accessible.ignored: true
}
