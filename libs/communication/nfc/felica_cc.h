// The FeliCa card commands (polling, request service, request response, read and write without
// encryption, request system code) over a small device interface, and the binding of that
// interface to the NFC reader driver. Commands and replies exclude the FeliCa length byte; the
// device adds and strips it. Every command sends the card's IDm and accepts only a reply that
// carries the same IDm. Results are the NFC110_ codes; 29 means the card answered with an error
// status, whose two flags are still handed back.
#pragma once

#include "nfc/nfc110.h"

extern "C" {

typedef struct felica_card_t {
  UINT8 idm[8];
  UINT8 pmm[8];
} felica_card_t;

typedef struct felica_polling_extra_t {
  UINT32 length;  // 0 to 2
  UINT8 data[2];
} felica_polling_extra_t;

typedef struct felica_cc_devf_t {
  void* dev;
  UINT32(*polling_func)
  (void* dev,
   const UINT8* polling_option,
   UINT32 max_cards,
   UINT32* num_cards,
   felica_card_t* cards,
   felica_polling_extra_t* extras,
   UINT32 timeout);
  UINT32(*thru_func)
  (void* dev,
   const UINT8* command,
   UINT32 command_len,
   UINT32 max_response_len,
   UINT8* response,
   UINT32* response_len,
   UINT32 timeout);
} felica_cc_devf_t;

extern const UINT8 nfc110_felica_default_protocol[38];

UINT32 felica_cc_polling(const felica_cc_devf_t* devf,
                         const UINT8* polling_option,
                         felica_card_t* card,
                         felica_polling_extra_t* card_extra,
                         UINT32 timeout);
UINT32 felica_cc_polling_multiple(const felica_cc_devf_t* devf,
                                  const UINT8* polling_option,
                                  UINT32 max_cards,
                                  UINT32* num_cards,
                                  felica_card_t* cards,
                                  felica_polling_extra_t* card_extras,
                                  UINT32 timeout);
UINT32 felica_cc_request_service(const felica_cc_devf_t* devf,
                                 const UINT8* idm,
                                 UINT32 num_nodes,
                                 const UINT8* node_codes,
                                 UINT8* key_versions,
                                 UINT32 timeout);
UINT32 felica_cc_request_response(const felica_cc_devf_t* devf,
                                  const UINT8* idm,
                                  UINT8* mode,
                                  UINT32 timeout);
UINT32 felica_cc_read_without_encryption(const felica_cc_devf_t* devf,
                                         const felica_card_t* card,
                                         UINT32 num_services,
                                         const UINT8* service_codes,
                                         UINT32 num_blocks,
                                         const UINT8* block_list,
                                         UINT8* data,
                                         UINT8* status_flag1,
                                         UINT8* status_flag2,
                                         UINT32 timeout);
UINT32 felica_cc_write_without_encryption(const felica_cc_devf_t* devf,
                                          const felica_card_t* card,
                                          UINT32 num_services,
                                          const UINT8* service_codes,
                                          UINT32 num_blocks,
                                          const UINT8* block_list,
                                          const UINT8* data,
                                          UINT8* status_flag1,
                                          UINT8* status_flag2,
                                          UINT32 timeout);
UINT32 felica_cc_request_system_code(const felica_cc_devf_t* devf,
                                     const UINT8* idm,
                                     UINT32 max_system_codes,
                                     UINT32* num_system_codes,
                                     UINT8* system_codes,
                                     UINT32 timeout);

UINT32 felica_cc_stub_nfc110_initialize(felica_cc_devf_t* devf, ICS_HW_DEVICE* dev);
UINT32 felica_cc_stub_nfc110_polling(void* dev,
                                     const UINT8* polling_option,
                                     UINT32 max_cards,
                                     UINT32* num_cards,
                                     felica_card_t* cards,
                                     felica_polling_extra_t* extras,
                                     UINT32 timeout);
UINT32 felica_cc_stub_nfc110_thru(void* dev,
                                  const UINT8* command,
                                  UINT32 command_len,
                                  UINT32 max_response_len,
                                  UINT8* response,
                                  UINT32* response_len,
                                  UINT32 timeout);
}
