[Document]
Crypto key=7
Board 01=fokfapmnnkpbcfibeooicpgahi022
