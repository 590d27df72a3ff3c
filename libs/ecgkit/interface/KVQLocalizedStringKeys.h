// The kit's texts: X(method, English key) for each text of KVQLocalizedString. The key is the
// English wording and is looked up in the kit bundle's string tables; "\n" is a line break.
// KVQ_LOCALIZED_TEXTS are answered as looked up (a placeholder they hold is filled by the caller);
// KVQ_LOCALIZED_FORMATS are filled by KVQLocalizedString with the app's or the six-lead device's
// name.
#pragma once

// clang-format off
#define KVQ_LOCALIZED_TEXTS(X) \
  X(cancel, "Cancel") \
  X(OK, "OK") \
  X(okay, "Okay") \
  X(somethingWentWrong, "Something went wrong.") \
  X(undo, "Undo") \
  X(invert, "Invert") \
  X(on, "On") \
  X(off, "Off") \
  X(autoInvert, "Auto-Invert") \
  X(learnMore, "Learn more") \
  X(automatic, "Automatic") \
  X(original, "Original") \
  X(enhanced, "Enhanced") \
  X(none, "None") \
  X(clinicianReviewNewline, "Clinician\nreview") \
  X(addNoteNewline, "Add\nnote") \
  X(close, "Close") \
  X(back, "Back") \
  X(next, "Next") \
  X(bpm, "BPM") \
  X(sharePdf, "Share PDF") \
  X(retry, "Retry") \
  X(gotIt, "Got it") \
  X(connect, "Connect") \
  X(done, "Done") \
  X(allow, "Allow") \
  X(exit, "Exit") \
  X(iNeedHelp, "I need help") \
  X(needHelp, "Need help?") \
  X(grantAccess, "Grant access") \
  X(updateSettings, "Update settings") \
  X(saveEkg, "Save EKG") \
  X(recordAgain, "Record Again") \
  X(recordEKG, "Record EKG") \
  X(confirmRecording, "Confirm Recording") \
  X(continueRecording, "Continue") \
  X(cancelRecording, "Cancel Recording") \
  X(minutesFormat, "%lu minutes") \
  X(minuteFormat, "%lu minute") \
  X(secondsFormat, "%lu seconds") \
  X(recordingInProgress, "Recording in progress…") \
  X(keepYourFingersOnDuetrasElectrodes, "Keep your fingers on %@ electrodes and hold still until the recording has finished.") \
  X(keepYourFingersOnPulsorMobilesPads, "Keep your fingers on PulsorMobile's pads and hold still until the recording has finished.") \
  X(touchTheElectrodesToStartRecording, "Touch the electrodes to start recording") \
  X(yourRecordingWillStartOnceContactOnElectrodes, "Your recording will start once contact is detected on the electrodes.") \
  X(toStartRecordingPlacePhoneOnDuetraCradle, "To start recording:\n1. Place phone on %@ cradle.\n2. Put on Blood Pressure cuff.\n3. Press \"START/STOP\".\n4. Put your thumbs on the top electrodes and 2 or more fingers on each of the side electrodes.\n5. Stay still until result is shown.") \
  X(toStartRecordingV2PlacePhoneOnDuetraCradle, "1. Wrap the cuff securely.\n2. Press the BP [START/STOP] button.\n3. Touch 4 electrodes as shown in the image.") \
  X(toStartRecordingPlaceFingersOnPads, "To start recording, place your fingers on the electrodes.") \
  X(singleLeadEKG, "Single-Lead EKG") \
  X(sixLeadEKG, "Six-Lead EKG") \
  X(recordingSingleLeadEKG, "Recording Single-Lead EKG") \
  X(recordingSixLeadEKG, "Recording 6-Lead EKG") \
  X(ekgRecording, "EKG Recording") \
  X(yourRecordingWillStartOnceGoodContactTopElectrodes, "Your recording will start once good contact is detected on the top electrodes.") \
  X(yourRecordingWillStartOnceGoodContactTopAndBottomElectrodes, "Your recording will start once good bare-skin contact is detected on all electrodes.") \
  X(theDuetraDeviceTransmitsEKGData, "The %@ device transmits EKG data to your phone using high-frequency sound.") \
  X(pulsorMobileTransmitsEKGData, "PulsorMobile transmits EKG data to your phone using high-frequency sound.") \
  X(logoUp, "Logo Up") \
  X(leftHand, "Left hand") \
  X(rightHand, "Right hand") \
  X(leftAnkleOrKnee, "Left ankle or left knee") \
  X(initializing, "Initializing...") \
  X(connectingToDevice, "Connecting to device") \
  X(recordingComplete, "Recording complete") \
  X(processing, "Processing…") \
  X(noContact, "No Contact") \
  X(stabilizing, "Stabilizing") \
  X(goodContact, "Good Contact") \
  X(greatSignal, "Great Signal") \
  X(goodSignal, "Good Signal") \
  X(weakSignal, "Weak Signal") \
  X(noSignal, "No Signal") \
  X(battery, "Battery") \
  X(ritmovaLumetricAlgorithmFindings, "Ritmova Lumetric Algorithm Findings") \
  X(normal, "Normal") \
  X(indicatesNormalSinusRhythmWithNoRhythmOrHeartRateAbnomalitiesDetected, "Indicates normal sinus rhythm with no rhythm or heart rate abnormalities detected; your heart rate was 50-100 beats per minute (bpm).") \
  X(bradycardia, "Bradycardia") \
  X(atrialFibrilliationWasNotDetectedAndYourHeartRateWasSlow, "Atrial fibrillation was not detected and your heart rate was slow, at 40-50 bpm. This can be normal in some adults and athletes. Bradycardia can also be due to an arrhythmia.") \
  X(tachycardia, "Tachycardia") \
  X(atrialFibrilliationWasNotDetectedAndYourHeartRateWasFast, "Atrial fibrillation was not detected and your heart rate was fast, at 100-140 bpm. This can be a normal response to conditions such as stress or exercise. Tachycardia can also be due to an arrhythmia.") \
  X(possibleAtrialFibrillation, "Possible Atrial Fibrillation") \
  X(indicatesAtrialFibrillationAnIrregularHeartRhythm, "Indicates atrial fibrillation, an irregular heart rhythm, was detected in the EKG. This finding can be detected at any heart rate.") \
  X(unclassified, "Unclassified") \
  X(atrialFibrilliationWasNotDetectedAndYourEkgDoesNotFallUnder, "Atrial fibrillation was not detected and your EKG does not fall under the algorithmic classifications of 'Normal', 'Bradycardia', or 'Tachycardia'. An 'Unclassified' finding may be caused by other arrhythmias, unusually fast or slow heart rates, or poor quality recordings.") \
  X(unreadable, "Unreadable") \
  X(theEkgCouldNotBeReadLikelyDueToSignalNoise, "The EKG could not be read, likely due to signal noise and/or incorrect recording technique.") \
  X(learnHowToRecordAGoodQualityEkg, "Learn how to record a good quality EKG.") \
  X(tooShort, "Too Short") \
  X(yourEkgRecordingMustbeAtLeast30Seconds, "Your EKG recording must be at least 30 seconds to allow Lumetric algorithms to perform an analysis.") \
  X(noAnalysis, "No Analysis") \
  X(thereIsNoLumetricForThisEkg, "There is no Lumetric for this EKG.") \
  X(theseArePotentialFindingsAndNotADiagnosis, "These are potential findings and not diagnoses. The algorithms do not detect heart attack, blood clots, or stroke. Contact your doctor with any concerns.") \
  X(lumetricIsDoneOnLead1, "Lumetric is done on Lead I.") \
  X(lumetricCapitalized, "Lumetric") \
  X(pai30SecondsLimitCaution, "Lumetric evaluates the first 30 seconds of each recording.") \
  X(disclaimer, "Disclaimer") \
  X(microphoneAccessIsRequired, "Microphone access is required to record EKG") \
  X(microphoneAccessIsRequiredForVoiceRecordingForNotes, "Microphone access is required to use the voice recording for notes feature.") \
  X(turnOnBluetoothToStartYourRecording, "Turn on Bluetooth to start your recording") \
  X(batteryLevelIsTooLow, "Battery level is too low to record your EKG") \
  X(pleaseFollowInstructionsToReplaceTheBattery, "Please follow instructions to replace the battery and try again.") \
  X(electricalInterferenceDetected, "Electric interference detected") \
  X(pleaseUnplugYourChargerOrMoveAwayFromPowerOutlets, "Move away from chargers, electrical devices, and outlets, then start a new recording.") \
  X(moveAwayFromChargers, "Move away from chargers, electrical devices, and outlets, then start a new recording.") \
  X(recordingTooShortMessage, "This EKG is too short to analyze. You can save it or start a new recording.") \
  X(recordingTooNoisyMessage, "Please record your EKG again. Try to remain still to reduce muscle noise.") \
  X(unableToRecord, "Unable to record") \
  X(audioErrorCouldNotRecordTitle, "Could not record EKG") \
  X(cannotRecordEkg, "Cannot record EKG") \
  X(thereIsNotEnoughStorageAvailableToCreateAnEkgRecordingYouHaveFormat, "There is not enough storage available to create an EKG recording. You currently have %@ available. To manage your storage, go to your device Settings.") \
  X(ekgStorageIsCurrentlyDisabled, "EKG Storage is currently disabled") \
  X(youHavePreviouslyDisabledStorageOfYourEkgRecordings, "You have previously disabled storage of your EKG recordings.\n\nTo proceed with a Clinician Review of your EKG, you must allow this EKG to be stored in your History. Would you like to allow?") \
  X(thisUserIsNotAPulsorStationUser, "This user is not a PulsorStation user.\n\nPlease use your PulsorStation login or contact your Ritmova representative for more information") \
  X(youWillNeedAPulsorMobile, "You will need a PulsorMobile device to record your EKG.") \
  X(getPulsorMobile, "Get PulsorMobile") \
  X(yourEKGTracingCannotBeDisplayed, "Your EKG tracing can not be displayed until a cardiologist is able to review your first recording.") \
  X(patient, "Patient") \
  X(recorded, "Recorded") \
  X(heartRate, "Heart Rate") \
  X(duration, "Duration") \
  X(tags, "Tags") \
  X(notes, "Notes") \
  X(mainsFrequency, "Mains Frequency") \
  X(enhancedFilter, "Enhanced Filter") \
  X(standardFilter, "Standard Filter") \
  X(notchFilter, "Notch Filter") \
  X(noneFilter, "None Filter") \
  X(scale, "Scale") \
  X(millimetersPerSecond, "mm/s") \
  X(millimetersPerMillivolt, "mm/mV") \
  X(pdfCopyrightFormat, "Generated by RitmovaKitLite. %@, UUID: %@") \
  X(pageOfFormat, "Page %d of %d") \
  X(thereWasAnErrorCreatingTheEkgPDF, "There was an error creating the EKG PDF. Please try again later or contact Ritmova support.") \
  X(passwordProtectPdf, "Password Protect PDF") \
  X(inOrderToProtectYourPrivacy, "In order to protect your privacy, we do not recommend storing or sending files without password protection. Please enter the password that will be used to encrypt your PDF.") \
  X(password, "Password") \
  X(skip, "Skip") \
  X(encryptingPdf, "Encrypting PDF…")

// An entry here produces a declaration in KVQLocalizedString and a key constant, but no body: the
// method must also be written by hand in KVQLocalizedString.cpp, or calls to it fail to link.
// Moving an entry to KVQ_LOCALIZED_TEXTS would generate a body that clashes with the handwritten
// one. The placeholders must match what that method passes: grantBluetoothAccessInSettingsFor6L
// has two, app then device, while audioErrorCouldNotRecordText has three, all the app. Rewording a
// key changes what is looked up, so the string tables must change with it or the text falls back
// to English.
#define KVQ_LOCALIZED_FORMATS(X) \
  X(cannotDetectSignsOfHeartAttack, "%@ cannot detect signs of a heart attack. If you believe you are having a medical emergency, call emergency services.\nDO NOT change your medication without talking to your doctor.") \
  X(grantBluetoothAccessFor6L, "%@ requires Bluetooth access") \
  X(grantBluetoothAccessInSettingsFor6L, "In your phone's settings, give the %@ app access to Bluetooth in order to connect to %@.") \
  X(turnOnBluetoothFromTheSettingsApp, "Turn on Bluetooth in your phone’s Settings to connect to %@.") \
  X(connectToYourPulsorMobile6L, "Connect to your %@") \
  X(tapConnectToSearchForYourPulsor, "Tap \"Connect\" to search for your %@, then touch the electrodes to connect.") \
  X(pulsorMobileUsesHighFrequencySoundUnableToAccessMicrophone, "The PulsorMobile device uses high frequency sound to communicate with your phone.\n %@ was unable to access your microphone because it is already in use by another application (e.g. phone call). Please check and try again.") \
  X(audioErrorCouldNotRecordText, "%@ uses your microphone to record your EKG, but we could not connect to it. After %@ exits, please close any other apps that play or record audio, and unplug or disconnect your headset if you're using one. Then restart %@.")
// clang-format on
