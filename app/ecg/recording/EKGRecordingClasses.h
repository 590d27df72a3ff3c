// registerEKGRecordingClasses: the ECG recording screens, their result scenes and cells by name,
// for the storyboard "EKGRecording" and the cells' layout files.
#pragma once

namespace vantaline {

void registerEKGRecordingClasses();

}  // namespace vantaline
