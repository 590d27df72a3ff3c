// RitmovaKitLite: what an application uses of the ECG kit, in one header: the ECG signal, beat and
// interval classes, the recording-file reader and writer with their errors, the older recording
// file reader with its six-lead frames, and where the kit keeps its recordings.
#pragma once

#include "../interface/FileManagerZQEcgMonitor.h"
#include "../interface/ZQAssert.h"
#include "../recording/ECGBeatAnnotation.h"
#include "../recording/ECGBeatSeries.h"
#include "../recording/ECGFile.h"
#include "../recording/ECGFrame.h"
#include "../recording/ECGInterval.h"
#include "../recording/ECGIntervalSeries.h"
#include "../recording/ECGIntervalSet.h"
#include "../recording/ECGSignal.h"
#include "../recording/JKWError.h"
#include "../recording/JKWReader.h"
#include "../recording/JKWWriter.h"

// The kit's interface: its manager and configuration, help pages, recording configuration,
// records, errors, texts and utilities.
#include "../interface/BundleUtils.h"
#include "../interface/DeviceHardware.h"
#include "../interface/FoundationCategories.h"
#include "../interface/KVQDevice.h"
#include "../interface/KVQEcgEvaluation.h"
#include "../interface/KVQEcgRecord.h"
#include "../interface/KVQEcgRecordingConfig.h"
#include "../interface/KVQError.h"
#include "../interface/KVQHashUtils.h"
#include "../interface/KVQLocalizedString.h"
#include "../interface/KVQManager.h"
#include "../interface/KVQStringFormat.h"
#include "../interface/KVQUtils.h"
#include "../interface/KVQWebLinks.h"
#include "../interface/ZQCurrentDevice.h"
#include "../interface/ZQObservable.h"

// The ECG report: its configuration and metadata, drawing, presentation and preview.
#include "../pdf/KVQPDFConfig.h"
#include "../pdf/KVQPDFInteractionController.h"
#include "../pdf/KVQPDFMetadata.h"
#include "../pdf/KVQPDFReport.h"
#include "../pdf/KVQPDPPreviewController.h"

// The kit's recording screen and trace views: the live trace, stored strips (file view, scroll
// container, result and recording trace views, the scale a strip is drawn at), the preview screen,
// and the recording header's indicators, timer and overlay content.
#include "../screens/ECGView.h"
#include "../screens/KVQEcgFileView.h"
#include "../screens/KVQEcgMonitorViewController.h"
#include "../screens/KVQEcgPreviewViewController.h"
#include "../screens/KVQEcgRecordingTraceView.h"
#include "../screens/KVQRecordingResultTraceView.h"
#include "../screens/KVQScrollView.h"
#include "../screens/KVQTraceLabels.h"
#include "../screens/ZQBatteryLevelView.h"
#include "../screens/ZQEcgMonitorHUDCustomView.h"
#include "../screens/ZQHeartTimerProgressView.h"
#include "../screens/ZQLeadPair.h"
