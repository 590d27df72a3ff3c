# Ninja job pools sized from the machine at configure time, so a build never asks for more memory
# than the machine has, whatever its core count (Ninja alone starts one job per core plus two).
# - compile: at most one job per core, and no more than the memory holds at
#   VANTALINE_COMPILE_MEMORY_MB a compile (the largest compile of the tree stays below it).
# - link: fewer, since a link of a test program takes several times a compile's memory and the
#   linker uses every core by itself.
# VANTALINE_COMPILE_JOBS and VANTALINE_LINK_JOBS override either size; `-j N` lowers both further.
# The chosen sizes and why are written to job-pools.txt in the build folder (scripts/build prints it).
# A sanitizer (and the fuzz build, which has them) roughly doubles a compile's memory.
if(VANTALINE_SANITIZE OR VANTALINE_FUZZ)
  set(vantaline_compile_mb 2800)
else()
  set(vantaline_compile_mb 1400)
endif()
set(VANTALINE_COMPILE_MEMORY_MB ${vantaline_compile_mb} CACHE STRING "Memory (MiB) one compile is planned to take")
set(VANTALINE_LINK_MEMORY_MB 4096 CACHE STRING "Memory (MiB) one link is planned to take")
set(VANTALINE_COMPILE_JOBS "" CACHE STRING "Compiles at once (empty: sized from cores and memory)")
set(VANTALINE_LINK_JOBS "" CACHE STRING "Links at once (empty: sized from cores and memory)")

cmake_host_system_information(RESULT vantaline_cores QUERY NUMBER_OF_LOGICAL_CORES)
# The cores this process may run on (taskset, a container's CPU set), when fewer.
execute_process(COMMAND nproc OUTPUT_VARIABLE vantaline_usable_cores OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE vantaline_nproc_result ERROR_QUIET)
if(vantaline_nproc_result EQUAL 0 AND vantaline_usable_cores MATCHES "^[0-9]+$"
   AND vantaline_usable_cores LESS vantaline_cores)
  set(vantaline_cores ${vantaline_usable_cores})
endif()
cmake_host_system_information(RESULT vantaline_memory QUERY TOTAL_PHYSICAL_MEMORY)
# What the system and the tests' own processes keep for themselves.
set(vantaline_reserved 2048)

function(vantaline_pool_size out per_job_mb core_share)
  math(EXPR by_memory "(${vantaline_memory} - ${vantaline_reserved}) / ${per_job_mb}")
  math(EXPR by_cores "${vantaline_cores} / ${core_share}")
  set(size ${by_cores})
  if(by_memory LESS size)
    set(size ${by_memory})
  endif()
  if(size LESS 1)
    set(size 1)
  endif()
  set(${out} ${size} PARENT_SCOPE)
endfunction()

if(VANTALINE_COMPILE_JOBS)
  set(vantaline_compile_jobs ${VANTALINE_COMPILE_JOBS})
  set(vantaline_compile_why "set by VANTALINE_COMPILE_JOBS")
else()
  vantaline_pool_size(vantaline_compile_jobs ${VANTALINE_COMPILE_MEMORY_MB} 1)
  set(vantaline_compile_why "${vantaline_cores} cores, ${vantaline_memory} MiB at ${VANTALINE_COMPILE_MEMORY_MB} MiB a compile")
endif()
if(VANTALINE_LINK_JOBS)
  set(vantaline_link_jobs ${VANTALINE_LINK_JOBS})
  set(vantaline_link_why "set by VANTALINE_LINK_JOBS")
else()
  vantaline_pool_size(vantaline_link_jobs ${VANTALINE_LINK_MEMORY_MB} 4)
  set(vantaline_link_why "${VANTALINE_LINK_MEMORY_MB} MiB a link, a quarter of the cores")
endif()

set_property(GLOBAL PROPERTY JOB_POOLS vantaline_compile=${vantaline_compile_jobs}
                                       vantaline_link=${vantaline_link_jobs})
set(CMAKE_JOB_POOL_COMPILE vantaline_compile)
set(CMAKE_JOB_POOL_LINK vantaline_link)
set(vantaline_compile_noun compiles)
if(vantaline_compile_jobs EQUAL 1)
  set(vantaline_compile_noun compile)
endif()
set(vantaline_link_noun links)
if(vantaline_link_jobs EQUAL 1)
  set(vantaline_link_noun link)
endif()
file(WRITE ${CMAKE_BINARY_DIR}/job-pools.txt
     "build: at most ${vantaline_compile_jobs} ${vantaline_compile_noun} (${vantaline_compile_why}) and "
     "${vantaline_link_jobs} ${vantaline_link_noun} (${vantaline_link_why}) at once\n")
