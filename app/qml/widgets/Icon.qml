import QtQuick

// One glyph of the icon font, by name. Decorative: the control around it carries the name.
Text {
    id: icon

    property string name
    property real size: 18

    readonly property var glyphs: ({
            "add": "\ue145",
            "alarm": "\ue855",
            "alarmOff": "\ue857",
            "arrowBack": "\ue5c4",
            "attachFile": "\ue226",
            "calendar": "\ue878",
            "calendarLate": "\ue615",
            "celebration": "\uea65",
            "check": "\ue5ca",
            "checkCircle": "\ue86c",
            "chevronLeft": "\ue5cb",
            "chevronRight": "\ue5cc",
            "circle": "\ue836",
            "close": "\ue5cd",
            "cloudOff": "\ue2c1",
            "contentCopy": "\ue14d",
            "delete": "\ue872",
            "description": "\ue873",
            "download": "\ue2c4",
            "edit": "\ue3c9",
            "expandLess": "\ue5ce",
            "expandMore": "\ue5cf",
            "fullscreen": "\ue5d0",
            "group": "\ue7ef",
            "hourglass": "\ue88b",
            "image": "\ue3f4",
            "inbox": "\ue156",
            "link": "\ue157",
            "logout": "\ue9ba",
            "mailUnread": "\uf18a",
            "menu": "\ue5d2",
            "notes": "\ue26c",
            "openInNew": "\ue89e",
            "person": "\ue7fd",
            "refresh": "\ue5d5",
            "remove": "\ue15b",
            "schedule": "\ue8b5",
            "share": "\ue80d",
            "star": "\ue83a",
            "tune": "\ue429",
            "visibility": "\ue8f4",
            "visibilityOff": "\ue8f5"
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
