// Whether there is a device to reach, as the UI thread asks before it shows the link's state or
// lets a device action go out. Any thread.
#pragma once

// True while the HID device is open or a TCP connection is up.
bool LinkUp();
// True while a link is up and the device on it has answered the poll (DeviceIdentified): the
// only time a device action of the user may be sent.
bool DeviceReady();
