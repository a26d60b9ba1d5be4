// What the link sends about the device's images: the changed chunks of the periodic upload and
// the answer to an image the program has decoded.
#pragma once

// Queues the first chunk of ParamImage (SystemBlock) that differs from its shadow and copies it
// into the shadow. A chunk that could not be queued stays different and is tried again on the
// next call. Returns whether a chunk was queued.
bool SendChangedParamChunk();
bool SendChangedSystemChunk();

// One tick of the periodic upload: pack and send one changed image chunk, pack and send one
// changed system chunk, then a pending preset store. Does nothing while a read fills the
// images.
void RunUploadTick();

// Packs the images from the model and says whether they differ from their shadows: changes the
// upload has not sent yet, or made while no device was there to take them. UI thread, while no
// read fills the images.
bool ChangesWaitToBeSent();
// Packs the images from the model into their shadows too: the model as it stands counts as
// sent (the program's start, before any device is read). UI thread, before the link starts.
void TakeModelAsSent();

// Packs the images from the model and makes every byte of their shadows differ: the upload then
// sends the whole model, chunk after chunk, whatever the device holds. UI thread, while no read
// fills the images.
void TakeModelAsUnsent();

// Answers a decoded image: AckParamImage, and SendReadComplete once per connect-time read
// (while ReadCompleteSent is 0, which it then sets).
void AcknowledgeParamImage();
